// Line ends of a text as the core reads it: CR LF and LF end lines, a byte
// 0x1A ends the text.
#ifndef VELLUMTIDE_TEXT_LINE_ENDS_H_
#define VELLUMTIDE_TEXT_LINE_ENDS_H_

#include <cstddef>
#include <cstdint>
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

// LineEndsOf over a text handed over in pieces.
class LineEndCounter {
 public:
  // Counts the line ends in `piece`, the text's next bytes (none past its
  // end of text).
  void Add(std::string_view piece);
  LineEnds Result() const;

 private:
  std::uint64_t feeds_ = 0;
  std::uint64_t crlfs_ = 0;
  bool last_was_cr_ = false;  // the last byte added
};

// For a decoded text: when `*text` (cut at its first 0x1A) has no LF but
// has a CR, every CR ends a line; turns them into LF and returns true.
// Otherwise changes nothing and returns false.
bool MakeCarriageReturnsLineEnds(std::string* text);

}  // namespace vellumtide

#endif  // VELLUMTIDE_TEXT_LINE_ENDS_H_
