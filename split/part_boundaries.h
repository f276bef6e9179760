// PartBoundaries: the rule of one splitter run, deciding line by line where
// a new part begins. It needs nothing but each line's length (and, for the
// count mode, the document's measures), so the loaded document and a
// streaming pass over the file cut at exactly the same lines.
//
//   PartBoundaries rule = PartBoundaries::BySize(1020);
//   for (each line) {
//     if (rule.BeginsPart(line.size())) StartNextPart();
//     Write(line);
//   }
#ifndef VELLUMTIDE_SPLIT_PART_BOUNDARIES_H_
#define VELLUMTIDE_SPLIT_PART_BOUNDARIES_H_

#include <cstdint>
#include <string_view>

namespace vellumtide {

class PartBoundaries {
 public:
  // Parts by size stay below this many KB, whatever the setting.
  static constexpr std::int32_t kMaxKbPerPart = 1020;

  // Parts below `kb_per_part` KB (at most kMaxKbPerPart): a running total
  // counts each line's bytes plus 2 for its CR LF, and the line that brings
  // it to the cap or past it begins a new part, the total starting again
  // with that line. A line that alone reaches the cap stands alone in its
  // part (part 1 stays empty when it is the first line).
  static PartBoundaries BySize(std::int32_t kb_per_part);

  // `lines_per_part` lines in each part, the rest in the last. With 0 or
  // less, every line goes into part 1.
  static PartBoundaries ByLines(std::int32_t lines_per_part);

  // As BySize, with a budget of (size_kb * 512 + line_count) * 2 /
  // file_count bytes (remainder dropped; 0 when file_count is 0 or less,
  // so that every line begins a part). The number of parts follows from the
  // budget and the line lengths, not from file_count.
  static PartBoundaries ByCount(std::int32_t file_count, std::int32_t size_kb, std::int32_t line_count);

  // A run of lines that end in CR LF counts, for every rule, as its bytes
  // (each line's length plus 2) and its lines. Returns how many bytes and
  // lines such a run may hold without any of its lines beginning a new part.
  std::uint64_t RoomInBytes() const {
    if (lines_per_part_ != 0) return kUnlimited;
    return total_ < limit_ ? limit_ - total_ - 1 : 0;
  }
  std::uint64_t RoomInLines() const { return lines_per_part_ != 0 ? lines_per_part_ - line_in_part_ : kUnlimited; }

  // Counts such a run of `bytes` bytes and `lines` lines, as BeginsPart
  // would for each of its lines. REQUIRES: within RoomInBytes() and
  // RoomInLines().
  void Skip(std::uint64_t bytes, std::uint64_t lines) {
    total_ += bytes;
    line_in_part_ += lines;
  }

  // Returns whether the next line, of `length` bytes without its line end,
  // begins a new part. Call it once for every line, in order (or Skip).
  bool BeginsPart(std::uint64_t length) {
    if (lines_per_part_ == 0) {
      total_ += length + 2;
      if (total_ < limit_) return false;
      total_ = length + 2;
      return true;
    }
    if (++line_in_part_ <= lines_per_part_) return false;
    line_in_part_ = 1;
    return true;
  }

 private:
  static constexpr std::uint64_t kUnlimited = ~std::uint64_t{0};

  PartBoundaries(std::uint64_t limit, std::uint64_t lines_per_part) : limit_(limit), lines_per_part_(lines_per_part) {}

  // Budget rules (lines_per_part_ == 0): the running total and its limit.
  std::uint64_t limit_ = 0;
  std::uint64_t total_ = 0;
  // Lines rule: lines per part (all lines in one part: the most there can
  // be), and lines in the current part.
  std::uint64_t lines_per_part_ = 0;
  std::uint64_t line_in_part_ = 0;
};

// PartCounter: counts the parts a rule cuts a text into, without writing
// them, the text handed over in pieces (a file read a buffer at a time) and
// its lines read by the rules of LineReader (base/line_reader.h).
//
//   PartCounter counter(PartBoundaries::BySize(100));
//   while (ReadSome(&piece) && counter.Add(piece)) {}
//   Use(counter.parts());
class PartCounter {
 public:
  explicit PartCounter(PartBoundaries rule) : rule_(rule) {}

  // Counts the lines ended in `piece`, the text's next bytes. Returns false
  // once the text has ended (a 0x1A was found): later pieces are not part
  // of it.
  bool Add(std::string_view piece);

  // Returns the parts the bytes added so far are cut into, taken as the
  // whole text (a last line without a line end counts). At least 1: the
  // first part is opened before any line.
  std::int64_t parts() const;

 private:
  PartBoundaries rule_;
  std::int64_t parts_ = 1;
  std::uint64_t open_length_ = 0;  // bytes of the line not yet ended
  bool open_line_ = false;         // bytes follow the last LF
  bool cr_last_ = false;           // the last byte added is a CR
  bool text_ended_ = false;        // a 0x1A came
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_SPLIT_PART_BOUNDARIES_H_
