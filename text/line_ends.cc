#include "text/line_ends.h"

#include <algorithm>
#include <cstring>

namespace vellumtide {

std::string_view LineEndsName(LineEnds line_ends) {
  switch (line_ends) {
    case LineEnds::kNone:
      return "none";
    case LineEnds::kCrLf:
      return "crlf";
    case LineEnds::kLf:
      return "lf";
    case LineEnds::kCr:
      return "cr";
    case LineEnds::kMixed:
      return "mixed";
  }
  return "none";
}

std::string_view CutAtEndOfText(std::string_view text) {
  const void* end = text.empty() ? nullptr : std::memchr(text.data(), 0x1A, text.size());
  if (end == nullptr) return text;
  return text.substr(0, static_cast<std::size_t>(static_cast<const char*>(end) - text.data()));
}

LineEnds LineEndsOf(std::string_view text) {
  text = CutAtEndOfText(text);
  bool crlf = false, lf = false;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end && !(crlf && lf)) {
    const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    if (found == nullptr) break;
    const char* feed = static_cast<const char*>(found);
    (feed > text.data() && feed[-1] == '\r' ? crlf : lf) = true;
    p = feed + 1;
  }
  if (crlf && lf) return LineEnds::kMixed;
  if (crlf) return LineEnds::kCrLf;
  return lf ? LineEnds::kLf : LineEnds::kNone;
}

bool MakeCarriageReturnsLineEnds(std::string* text) {
  const std::string_view body = CutAtEndOfText(*text);
  if (body.find('\n') != std::string_view::npos) return false;
  const std::size_t first = body.find('\r');
  if (first == std::string_view::npos) return false;
  std::replace(text->begin() + static_cast<std::ptrdiff_t>(first),
               text->begin() + static_cast<std::ptrdiff_t>(body.size()), '\r', '\n');
  return true;
}

}  // namespace vellumtide
