#include "kyd/kyd_layout.h"

#include <algorithm>
#include <cstring>

#include "base/line_reader.h"
#include "kyd/gbk_text.h"
#include "kyd/line_normaliser.h"
#include "base/simd.h"

namespace vellumtide {
namespace {

// Builds the content in a buffer whose size is its capacity, so that lines
// are converted straight into it without filling it first (a buffer reused
// from an earlier text is not filled again). The first `front_room` bytes
// are left free.
class ContentBuilder {
 public:
  ContentBuilder(std::string* buffer, std::size_t front_room, std::size_t expected)
      : buffer_(buffer), start_(front_room), used_(front_room) {
    if (buffer_->size() < front_room + expected) buffer_->resize(front_room + expected);
  }

  // Makes room for `more` bytes after the used ones and returns where they
  // go.
  char* Reserve(std::size_t more) {
    if (buffer_->size() - used_ < more) {
      buffer_->resize(std::max(used_ + more, buffer_->size() + buffer_->size() / 2));
    }
    return buffer_->data() + used_;
  }
  void Commit(std::size_t n) { used_ += n; }
  // Returns the length of the content so far.
  std::size_t size() const { return used_ - start_; }
  // Returns where the content ends in the buffer.
  std::size_t end() const { return used_; }

 private:
  std::string* buffer_;
  std::size_t start_;
  std::size_t used_;
};

// Turns every LF of the `size` bytes at `data` into a CR.
void LineFeedsToCarriageReturns(char* data, std::size_t size) {
  std::size_t i = 0;
#ifdef VELLUMTIDE_SSE2
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i difference = _mm_set1_epi8('\r' - '\n');
  for (; size - i >= 16; i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i feeds = _mm_cmpeq_epi8(chunk, line_feed);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(data + i),
                     _mm_add_epi8(chunk, _mm_and_si128(feeds, difference)));
  }
#endif
  for (; i < size; ++i) {
    if (data[i] == '\n') data[i] = '\r';
  }
}

void PutPosition(std::uint64_t position, std::string* out) {
  out->push_back(static_cast<char>(position & 0xFF));
  out->push_back(static_cast<char>((position >> 8) & 0xFF));
  out->push_back(static_cast<char>((position >> 16) & 0xFF));
}

// Appends `title` to the title list, a delimiter byte inside it turned into
// a space.
void PutTitle(std::string_view title, std::string* out) {
  const std::size_t start = out->size();
  out->append(title);
  std::replace_if(out->begin() + static_cast<std::ptrdiff_t>(start), out->end(),
                  [](char c) { return c == kKydTitleSeparator || c == kKydTitleEnd; }, ' ');
}

}  // namespace

void ConvertText(std::string_view bytes, const RareCharMap& map, KydContent* book, std::size_t front_room,
                 const std::vector<std::size_t>* heading_lines) {
  LineReader lines(bytes);
  const std::string_view text = lines.text();
  book->chapters.clear();
  // Line ends give way to single CRs, so most texts need no more room than
  // their own size; a line with phonetic runs may need more.
  ContentBuilder content(&book->buffer, front_room, text.size() + text.size() / 16 + 64);
  book->start = front_room;
  std::size_t line_number = 0;
  std::size_t next_heading = 0;  // in *heading_lines
  while (!lines.AtEnd()) {
    bool heading = false;
    if (heading_lines != nullptr) {
      while (next_heading < heading_lines->size() && (*heading_lines)[next_heading] < line_number) ++next_heading;
      heading = next_heading < heading_lines->size() && (*heading_lines)[next_heading] == line_number;
    }
    ++line_number;
    char* out = content.Reserve(1 + text.size() - lines.position());
    if (content.size() > 0) {
      *out++ = '\n';  // for now; see below
      content.Commit(1);
    }
    std::size_t first_bracket = 0;
    std::string_view line = lines.CopyNext(out, kMarkerBytes, &first_bracket);
    // A leading "$" comes through both conversions unchanged, and the rest
    // of the line converts as if it stood alone, so the "$" is dropped
    // before converting. With heading lines given, "$" is an ordinary byte.
    const bool chapter = heading_lines == nullptr && !line.empty() && line.front() == '$';
    if (chapter) {
      line.remove_prefix(1);
      std::memmove(out, out + 1, line.size());
      if (first_bracket > 0) --first_bracket;
    }
    std::size_t length = line.size();
    if (first_bracket < length) {
      out = content.Reserve(2 * length);
      length = NormaliseCopiedLine(line, first_bracket, out);
    }
    if (chapter && length > 0) book->chapters.push_back({content.size(), length});
    if (heading) {
      const std::string_view converted(out, length);
      const std::string_view title = TrimGbkBlanks(converted);
      if (!title.empty()) {
        book->chapters.push_back({content.size() + static_cast<std::size_t>(title.data() - out), title.size()});
      }
    }
    content.Commit(length);
  }
  book->end = content.end();

  // Lines hold no LF, so with LF between them the rare characters of all
  // lines are replaced in one pass; then the LFs become the CRs that
  // separate lines in the content.
  char* data = book->buffer.data() + book->start;
  const std::size_t size = book->end - book->start;
  ReplaceRareCharsInLines(data, size, map);
  LineFeedsToCarriageReturns(data, size);
}

std::string EncodeLayoutHead(const KydContent& book, std::string_view title,
                             ChapterTableInfo* info) {
  const std::string_view content = book.content();
  std::vector<KydTableEntry> entries;
  entries.reserve(book.chapters.size());
  for (const ChapterSpan& chapter : book.chapters) {
    entries.push_back({chapter.offset, content.substr(chapter.offset, chapter.length)});
  }
  return EncodeTableHead(entries, content, title, info);
}

std::string EncodeTableHead(std::span<const KydTableEntry> entries, std::string_view content,
                            std::string_view title, ChapterTableInfo* info) {
  // Positions grow with every chapter kept (its title and its own position
  // come before the content), so the chapters that fit form a leading run.
  std::vector<KydTableEntry> table;
  std::uint64_t title_list = 0;
  for (const KydTableEntry& entry : entries) {
    if (table.size() == kKydMaxChapters) break;
    const std::uint64_t list = title_list + entry.title.size() + 1;
    const std::uint64_t count = table.size() + 1;
    const std::uint64_t position = entry.offset + kKydTitleListOffset + list + 3 * count - kKydPositionBase;
    if (position > kKydMaxPosition) break;
    table.push_back(entry);
    title_list = list;
  }
  *info = ChapterTableInfo{};
  info->left_out = static_cast<int>(entries.size() - table.size());
  if (table.empty()) {
    // One chapter for the whole text, titled with its first line.
    const void* cr = content.empty() ? nullptr : std::memchr(content.data(), '\r', content.size());
    const std::size_t length =
        cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - content.data()) : content.size();
    // Its position is 40 plus the title's length.
    const std::size_t max_length = kKydMaxPosition - (kKydTitleListOffset + 1 + 3 - kKydPositionBase);
    table.push_back({0, content.substr(0, std::min(length, max_length))});
    info->left_out = static_cast<int>(entries.size());
    info->fallback = true;
  }
  info->written = static_cast<int>(table.size());

  std::string head;
  std::size_t titles = 0;
  for (const KydTableEntry& entry : table) titles += entry.title.size() + 1;
  head.reserve(kKydTitleListOffset + titles + 3 * table.size());
  head.append(kKydMagic, sizeof(kKydMagic));
  // A title longer than its field ends after its last whole character; the
  // rest of the field is zero bytes.
  head.append(CutAtCharacter(title, kKydTitleFieldSize));
  head.resize(kKydCountOffset, '\0');
  head.push_back(static_cast<char>(table.size()));
  PutPosition(kKydTitleListPosition, &head);
  for (std::size_t i = 0; i < table.size(); ++i) {
    PutTitle(table[i].title, &head);
    head.push_back(i + 1 < table.size() ? kKydTitleSeparator : kKydTitleEnd);
  }
  const std::size_t content_start = head.size() + 3 * table.size();
  for (const KydTableEntry& entry : table) {
    PutPosition(entry.offset + content_start - kKydPositionBase, &head);
  }
  return head;
}

std::string BuildPlainLayout(std::string_view text, std::string_view title, const RareCharMap& map,
                             ChapterTableInfo* info, const std::vector<std::size_t>* heading_lines) {
  KydContent book;
  ConvertText(text, map, &book, 0, heading_lines);
  ChapterTableInfo ignored;
  std::string layout = EncodeLayoutHead(book, title, info != nullptr ? info : &ignored);
  layout += book.content();
  return layout;
}

}  // namespace vellumtide
