// LineReader: the lines of a text file, read by the rules every text file
// of the program is read by:
//  - a byte 0x1A ends the text: neither it nor anything after it is read;
//  - a LF ends a line, and a CR right before the LF goes with it; any other
//    CR is a byte of the line;
//  - a last line without a LF counts, but a LF at the very end begins no
//    further line, so an empty text has no lines; two line ends in a row
//    give an empty line;
//  - a line may hold any bytes (NUL included) and be of any length.
//
//   LineReader lines(bytes);
//   while (!lines.AtEnd()) Use(lines.Next());
#ifndef VELLUMTIDE_BASE_LINE_READER_H_
#define VELLUMTIDE_BASE_LINE_READER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vellumtide {

// A set of bytes: those b with (b & and_mask) == and_value, and those with
// (b | or_mask) == or_value. Tested a whole vector at a time while lines are
// copied (see LineReader::CopyNext).
struct BytePattern {
  unsigned char and_mask;
  unsigned char and_value;
  unsigned char or_mask;
  unsigned char or_value;

  constexpr bool Matches(unsigned char b) const {
    return (b & and_mask) == and_value || (b | or_mask) == or_value;
  }
};

class LineReader {
 public:
  // Reads the lines of `bytes`, a file's bytes. REQUIRES: the bytes outlive
  // the reader and every line it returns.
  explicit LineReader(std::string_view bytes);

  // Returns the text: the bytes before the first 0x1A.
  std::string_view text() const { return text_; }
  // Returns whether every line has been read.
  bool AtEnd() const { return next_ >= text_.size(); }
  // Returns where the next line begins in text().
  std::size_t position() const { return next_; }

  // Returns the next line, without its line end, and moves past it.
  // REQUIRES: !AtEnd().
  std::string_view Next();

  // As Next(), and copies the line to `out` on the way (bytes after it may
  // be written too). Sets `*first_match` to the position in the line of its
  // first byte that `pattern` matches, or to the line's length when none
  // does. REQUIRES: !AtEnd(); `out` has room for text().size() - position()
  // bytes and does not overlap the text.
  std::string_view CopyNext(char* out, const BytePattern& pattern, std::size_t* first_match);

  // Returns where the line after the one that ends at `end` in `text`
  // begins: past its CR LF or its LF. REQUIRES: `end` is the end of a line
  // of `text` that a line end follows.
  static std::size_t StartAfter(std::string_view text, std::size_t end) {
    return end + (text[end] == '\r' ? 2 : 1);
  }

 private:
  // Returns the line from next_ to the LF at `lf` (or the text's end) and
  // moves past it.
  std::string_view TakeLine(std::size_t lf);

  std::string_view text_;
  std::size_t next_ = 0;
};

// LineCounter: counts the lines of a text handed over in pieces (a file
// read a buffer at a time), by the rules of LineReader, without looking at
// the lines one by one.
//
//   LineCounter counter;
//   while (ReadSome(&piece) && counter.Add(piece)) {}
//   Use(counter.lines());
class LineCounter {
 public:
  // Counts the lines in `piece`, the text's next bytes. Returns false once
  // the text has ended (a 0x1A was found): later pieces are not part of it.
  bool Add(std::string_view piece);

  // Returns the lines of the bytes added so far, taken as the whole text
  // (a last line without a line end counts).
  std::uint64_t lines() const { return ended_lines_ + (open_line_ ? 1 : 0); }

 private:
  std::uint64_t ended_lines_ = 0;  // lines ended by a LF
  bool open_line_ = false;         // bytes follow the last LF
  bool text_ended_ = false;        // a 0x1A came
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_BASE_LINE_READER_H_
