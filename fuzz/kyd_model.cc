/*
 * Plain restatements used as the oracle: ModelLines splits a file into lines, ModelNormalise
 * rewrites phonetic runs, ModelReplaceRare maps or blanks two-byte characters, and
 * ModelPlainLayout chains these line by line before laying out the header, title field, chapter
 * titles, 3-byte positions and content. The lookup maps are built once from kPhoneticTable and
 * kRareCharTable.
 */
#include "fuzz/kyd_model.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "kyd/line_normaliser.h"
#include "kyd/rare_chars.h"

namespace vellumtide::model {
namespace {

using PhoneticMap = std::map<unsigned char, unsigned char>;

// Picks one column of kPhoneticTable through the member pointer; a zero entry means the byte has
// no mapping in that run and is left out.
PhoneticMap MapOf(unsigned char PhoneticEntry::*run) {
  PhoneticMap map;
  for (const PhoneticEntry& entry : kPhoneticTable) {
    if (entry.*run != 0) map[entry.in] = entry.*run;
  }
  return map;
}

const std::map<std::uint16_t, std::uint16_t>& RareMap() {
  // Built on first use and never freed, so it stays valid through static destruction.
  static const auto* map = [] {
    auto* m = new std::map<std::uint16_t, std::uint16_t>;
    for (const RareCharPair& pair : kRareCharTable) (*m)[pair.key] = pair.code;
    return m;
  }();
  return *map;
}

unsigned char At(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

void PutPosition(std::uint64_t position, std::string* out) {
  // Little-endian, three bytes: 0x012345 becomes 45 23 01; higher bits are dropped.
  for (int i = 0; i < 3; ++i) out->push_back(static_cast<char>((position >> (8 * i)) & 0xFF));
}

}  // namespace

std::vector<std::string_view> ModelLines(std::string_view bytes) {
  // find gives npos when there is no 0x1A, and the min turns that into the whole input.
  const std::string_view text = bytes.substr(0, std::min(bytes.find('\x1a'), bytes.size()));
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t lf = text.find('\n', start);
    std::string_view line = text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
    // Only a CR directly before a LF is dropped; a CR ending a last line without LF stays.
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::string_view::npos) break;
    start = lf + 1;
  }
  return lines;
}

std::string ModelNormalise(std::string_view line, bool* saw_marker) {
  static const PhoneticMap square = MapOf(&PhoneticEntry::square);
  static const PhoneticMap paren = MapOf(&PhoneticEntry::paren);
  *saw_marker = false;
  std::string out;
  const PhoneticMap* run = nullptr;
  std::size_t i = 0;
  while (i < line.size()) {
    const unsigned char b = At(line, i);
    const bool bracket = b == '[' || b == '(' || b == ']' || b == ')';
    // A marker is four identical bracket bytes: "[[[[" opens the square run and "((((" the paren
    // run, both written "["; "]]]]" or "))))" closes any run, written "]".
    if (bracket && line.size() - i >= 4 && line.substr(i, 4) == std::string(4, static_cast<char>(b))) {
      *saw_marker = true;
      if (b == '[' || b == '(') {
        out.push_back('[');
        run = b == '[' ? &square : &paren;
      } else {
        out.push_back(']');
        run = nullptr;
      }
      i += 4;
      continue;
    }
    // Only ASCII bytes with an entry are mapped; a value above 0x80 gets kSymbolLead in front to
    // form a two-byte character.
    if (run != nullptr && b < 0x80 && run->count(b) != 0) {
      const unsigned char value = run->at(b);
      if (value > 0x80) out.push_back(static_cast<char>(kSymbolLead));
      out.push_back(static_cast<char>(value));
      i += 1;
    } else if (b > 0x80) {
      out.append(line.substr(i, 2));  // one byte when it is the last
      i += 2;
    } else {
      out.push_back(static_cast<char>(b));
      i += 1;
    }
  }
  return out;
}

std::string ModelReplaceRare(std::string_view line, std::size_t* blanked) {
  std::size_t blanks = 0;
  std::string out(line);
  std::size_t i = 0;
  while (i < out.size()) {
    const unsigned char b = At(out, i);
    if (b <= 0x80) {
      i += 1;
      continue;
    }
    if (i + 1 == out.size()) {
      out[i] = ' ';
      ++blanks;
      break;
    }
    const unsigned char t = At(out, i + 1);
    // Characters with both bytes above 0xA0 are kept; others are looked up by the key
    // lead<<8|trail, e.g. 0x81 0x40 as 0x8140.
    if (b <= 0xA0 || t <= 0xA0) {
      const auto found = RareMap().find(static_cast<std::uint16_t>(b << 8 | t));
      if (found != RareMap().end()) {
        out[i] = static_cast<char>(found->second >> 8);
        out[i + 1] = static_cast<char>(found->second & 0xFF);
      } else {
        out[i] = out[i + 1] = ' ';
        ++blanks;
      }
    }
    i += 2;
  }
  if (blanked != nullptr) *blanked += blanks;
  return out;
}

bool AllCharactersAboveA0(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (At(line, i) <= 0x80) continue;
    // Fails on a lead byte at the end or either byte below 0xA1; otherwise the trail byte is
    // skipped.
    if (i + 1 == line.size() || At(line, i) < 0xA1 || At(line, i + 1) < 0xA1) return false;
    ++i;
  }
  return true;
}

ModelBook ModelPlainLayout(std::string_view text, std::string_view title) {
  constexpr std::uint64_t kMaxPosition = 0xFFFFFF;
  ModelBook book;
  for (std::string_view raw : ModelLines(text)) {
    bool marker = false;
    std::string line = ModelReplaceRare(ModelNormalise(raw, &marker));
    // The CR goes in before the emptiness test, so blank lines after content still add separators,
    // while leading blank lines add nothing.
    if (!book.content.empty()) book.content.push_back('\r');
    if (line.empty()) continue;
    if (line[0] == '$') {
      line.erase(0, 1);
      // The offset is where the title begins in the content, after its "$" is removed; a bare "$"
      // adds no chapter.
      if (!line.empty()) book.found.push_back({line, book.content.size()});
    }
    book.content += line;
  }

  // The longest leading run of at most 255 chapters whose positions all fit
  // three bytes.
  std::size_t n = std::min<std::size_t>(book.found.size(), 255);
  // Tries the longest run first; each title counts with its delimiter byte, and every position
  // offset + 44 + titles + 3n - 8 must fit 0xFFFFFF. For one 5-byte title: titles = 6, so the
  // position is offset + 45.
  for (; n > 0; --n) {
    std::uint64_t titles = n;
    for (std::size_t i = 0; i < n; ++i) titles += book.found[i].title.size();
    bool fits = true;
    for (std::size_t i = 0; i < n; ++i) {
      fits = fits && book.found[i].offset + 44 + titles + 3 * n - 8 <= kMaxPosition;
    }
    if (fits) break;
  }
  book.table.assign(book.found.begin(), book.found.begin() + static_cast<std::ptrdiff_t>(n));
  // With no chapter that fits, the first content line becomes the only chapter at offset 0;
  // cutting it to kMaxPosition - 40 bytes makes its position size + 40 fit.
  if (book.table.empty()) {
    book.fallback = true;
    std::string first = book.content.substr(0, book.content.find('\r'));
    if (first.size() > kMaxPosition - 40) first.resize(kMaxPosition - 40);
    book.table.push_back({first, 0});
  }

  std::string& plain = book.plain;
  // An 8-byte magic, then the title cut or NUL-padded to 32 bytes, filling bytes 8 to 39.
  plain = std::string("HP611  \x96", 8);
  std::string field(title.substr(0, 32));
  field.resize(32, '\0');
  plain += field;
  plain.push_back(static_cast<char>(book.table.size()));
  // Bytes 41 to 43: the title list position 0x24, which is 36 little-endian.
  plain += std::string("\x24\x00\x00", 3);
  std::uint64_t titles = 0;
  for (std::size_t i = 0; i < book.table.size(); ++i) {
    std::string shown = book.table[i].title;
    // A CR or NUL would end the title early, so each becomes a space; the length stays the same,
    // so the earlier position sums still hold.
    std::replace(shown.begin(), shown.end(), '\r', ' ');
    std::replace(shown.begin(), shown.end(), '\0', ' ');
    plain += shown;
    plain.push_back(i + 1 < book.table.size() ? '\r' : '\0');
    titles += shown.size() + 1;
  }
  const std::uint64_t content_start = 44 + titles + 3 * book.table.size();
  // Each stored position is the chapter's file offset less 8.
  for (const ModelChapter& chapter : book.table) PutPosition(chapter.offset + content_start - 8, &plain);
  plain += book.content;
  return book;
}

}  // namespace vellumtide::model
