// TEMPORARY: stands in for base/line_reader.h until it lands; same API.
#ifndef VELLUMTIDE_SPLIT_LINE_READER_SHIM_H_
#define VELLUMTIDE_SPLIT_LINE_READER_SHIM_H_

#include <cstring>
#include <string_view>

namespace vellumtide {

class LineReader {
 public:
  // Everything from the first 0x1A byte on is cut off and never seen as text. The search is
  // skipped for empty input, whose data() may be null.
  explicit LineReader(std::string_view bytes) : text_(bytes) {
    const void* end = bytes.empty() ? nullptr : std::memchr(bytes.data(), 0x1A, bytes.size());
    if (end != nullptr) text_ = bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(end) - bytes.data()));
  }
  std::string_view text() const { return text_; }
  bool AtEnd() const { return next_ >= text_.size(); }
  std::size_t position() const { return next_; }
  // Precondition: AtEnd() is false. A CR is stripped only before an LF, so "a\r\nb\r" yields "a",
  // then "b\r". Text "a\n" yields just "a", because next_ moves past the final LF and AtEnd()
  // turns true.
  std::string_view Next() {
    const void* lf = std::memchr(text_.data() + next_, '\n', text_.size() - next_);
    const std::size_t at = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - text_.data()) : text_.size();
    std::string_view line = text_.substr(next_, at - next_);
    next_ = at + 1;
    if (at < text_.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

 private:
  std::string_view text_;
  std::size_t next_ = 0;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_SPLIT_LINE_READER_SHIM_H_
