// Line ends of a text as the core reads it: CR LF and LF end lines, a byte
// 0x1A ends the text.
#ifndef VELLUMTIDE_TEXT_LINE_ENDS_H_
#define VELLUMTIDE_TEXT_LINE_ENDS_H_

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace vellumtide {

enum class LineEnds {
  kNone,   // a single line
  kCrLf,
  kLf,
  kCr,     // a decoded text with no LF, whose CRs end its lines
  kMixed,  // CR LF and LF both
};

// Returns "none", "crlf", "lf", "cr" or "mixed".
std::string_view LineEndsName(LineEnds line_ends);

// Returns `text` up to, not including, its first byte 0x1A.
std::string_view CutAtEndOfText(std::string_view text);

// Returns the line ends of `text` (cut at its first 0x1A): CR LF and LF
// end lines; a CR without LF is a byte of its line.
LineEnds LineEndsOf(std::string_view text);

// Calls `visit(number, line)` for every line of `text` in order, numbered
// from 0: lines end at LF, a CR right before it is left out, the first
// byte 0x1A ends the text, a last line without LF counts, and an LF at the
// very end starts no further line.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  text = CutAtEndOfText(text);
  std::size_t number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const void* lf = std::memchr(text.data() + start, '\n', text.size() - start);
    std::size_t end = lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) : text.size();
    const std::size_t next = end + 1;
    if (lf != nullptr && end > start && text[end - 1] == '\r') --end;
    visit(number++, text.substr(start, end - start));
    start = next;
  }
}

// For a decoded text: when `*text` (cut at its first 0x1A) has no LF but
// has a CR, every CR ends a line; turns them into LF and returns true.
// Otherwise changes nothing and returns false.
bool MakeCarriageReturnsLineEnds(std::string* text);

}  // namespace vellumtide

#endif  // VELLUMTIDE_TEXT_LINE_ENDS_H_
