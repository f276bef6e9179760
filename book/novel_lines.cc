#include "book/novel_lines.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/line_reader.h"
#include "kyd/gbk_text.h"
#include "kyd/line_normaliser.h"

namespace vellumtide {

NovelLines NovelLines::Measure(std::string_view text, ChapterMarks marks, const RareCharMap& map) {
  NovelLines novel;
  LineReader lines(text);
  novel.text_ = lines.text();
  novel.marks_ = marks;
  novel.map_ = &map;
  std::string scratch;
  while (!lines.AtEnd()) {
    novel.starts_.push_back(lines.position());
    std::string_view line = lines.Next();
    const bool dollar = marks == ChapterMarks::kDollar && !line.empty() && line[0] == '$';
    if (dollar) line.remove_prefix(1);
    if (scratch.size() < 2 * line.size()) scratch.resize(2 * line.size());
    const std::size_t bytes = NormaliseLineTo(line, scratch.data());
    if (dollar && bytes > 0) {
      std::string title(scratch.data(), bytes);
      ReplaceRareChars(&title, map);
      novel.dollar_headings_.push_back({novel.bytes_.size(), std::move(title)});
    }
    novel.bytes_.push_back(static_cast<std::uint32_t>(
        std::min<std::size_t>(bytes, std::numeric_limits<std::uint32_t>::max())));
  }
  novel.starts_.push_back(novel.text_.size());
  return novel;
}

std::string_view NovelLines::line(std::size_t i) const {
  const std::size_t start = starts_[i];
  std::size_t end = starts_[i + 1];
  // The next line begins after this one's LF (and a CR before it); only
  // the last line may lack the LF.
  if (end > start && text_[end - 1] == '\n') {
    --end;
    if (end > start && text_[end - 1] == '\r') --end;
  }
  return text_.substr(start, end - start);
}

std::string NovelLines::Convert(std::string_view piece) const {
  if (marks_ == ChapterMarks::kDollar && !piece.empty() && piece[0] == '$') piece.remove_prefix(1);
  std::string out(2 * piece.size(), '\0');
  out.resize(NormaliseLineTo(piece, out.data()));
  ReplaceRareChars(&out, *map_);
  return out;
}

std::string NovelLines::HeadingTitle(std::size_t i) const {
  // As ConvertText titles a heading: the converted line's blanks left out,
  // its characters then re-coded.
  const std::string_view piece = line(i);
  std::string converted(2 * piece.size(), '\0');
  converted.resize(NormaliseLineTo(piece, converted.data()));
  const std::string_view trimmed = TrimGbkBlanks(converted);
  const std::size_t from = static_cast<std::size_t>(trimmed.data() - converted.data());
  ReplaceRareChars(converted.data(), converted.size(), *map_);
  return converted.substr(from, trimmed.size());
}

std::size_t NovelLines::PieceBytes(std::size_t i, std::size_t from, std::size_t to) const {
  return Convert(line(i).substr(from, to - from)).size();
}

std::size_t NovelLines::LeadBytes(std::size_t i, std::size_t from, std::size_t to) const {
  const std::string converted = Convert(line(i).substr(from, to - from));
  const std::size_t cr = converted.find('\r');
  return cr == std::string::npos ? converted.size() : cr;
}

std::size_t NovelLines::CutBefore(std::size_t i, std::size_t at) const {
  const std::string_view text = line(i);
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  while (at > 0) {
    // A byte of 0x80 or less ends a character, alone or as a trail byte;
    // after it, bytes above 0x80 pair up.
    std::size_t k = at;
    while (k > 0 && p[k - 1] > 0x80) --k;
    if ((at - k) % 2 != 0) --at;
    if (at == 0) break;
    // Under kDollar a piece must not begin with "$", nor may a line's "$"
    // be a piece of its own (its rest would no longer be a chapter title).
    if (marks_ == ChapterMarks::kDollar && ((at < text.size() && text[at] == '$') || (at == 1 && text[0] == '$'))) {
      --at;
      continue;
    }
    return at;
  }
  return 0;
}

}  // namespace vellumtide
