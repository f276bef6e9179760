/*
 * Builds the three splitting rules from their settings and counts parts over text handed over in
 * pieces. PartCounter feeds each finished line's length to its own copy of the rule, carrying a
 * line and its CR across piece edges, so its count matches a LineReader pass over the whole text.
 */
#include "split/part_boundaries.h"

#include <algorithm>
#include <cstring>

namespace vellumtide {

PartBoundaries PartBoundaries::BySize(std::int32_t kb_per_part) {
  // BySize(2000) clamps to 1020 and gives a limit of 1044480 bytes. A negative setting gives a
  // limit of 0, so every line begins a part.
  const std::int32_t cap_kb = std::clamp(kb_per_part, 0, kMaxKbPerPart);
  return PartBoundaries(static_cast<std::uint64_t>(cap_kb) * 1024, 0);
}

PartBoundaries PartBoundaries::ByLines(std::int32_t lines_per_part) {
  return PartBoundaries(0, lines_per_part > 0 ? static_cast<std::uint64_t>(lines_per_part) : kUnlimited);
}

PartBoundaries PartBoundaries::ByCount(std::int32_t file_count, std::int32_t size_kb, std::int32_t line_count) {
  // The arithmetic is done in 64 bits because size_kb * 512 can overflow 32. With size_kb 10,
  // line_count 100 and file_count 4, the budget is (5120 + 100) * 2 / 4 = 2610 bytes. A negative
  // result is clamped to 0.
  const std::int64_t bytes = (static_cast<std::int64_t>(size_kb) * 512 + line_count) * 2;
  const std::int64_t budget = file_count > 0 ? bytes / file_count : 0;
  return PartBoundaries(static_cast<std::uint64_t>(std::max<std::int64_t>(budget, 0)), 0);
}

bool PartCounter::Add(std::string_view piece) {
  if (text_ended_) return false;
  if (const std::size_t end = piece.find('\x1a'); end != std::string_view::npos) {
    piece = piece.substr(0, end);
    text_ended_ = true;
  }
  std::size_t at = 0;
  while (at < piece.size()) {
    const void* lf = std::memchr(piece.data() + at, '\n', piece.size() - at);
    if (lf == nullptr) {
      open_length_ += piece.size() - at;
      open_line_ = true;
      cr_last_ = piece.back() == '\r';
      break;
    }
    const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(lf) - piece.data());
    // An LF at the start of a piece takes its CR from the previous piece. For example, "ab\r"
    // followed by "\ncd" gives a length of 3 + 0 - 1 = 2.
    const bool cr = end > at ? piece[end - 1] == '\r' : cr_last_;
    const std::uint64_t length = open_length_ + (end - at) - (cr ? 1 : 0);
    parts_ += rule_.BeginsPart(length) ? 1 : 0;
    open_length_ = 0;
    open_line_ = false;
    cr_last_ = false;
    at = end + 1;
  }
  return !text_ended_;
}

std::int64_t PartCounter::parts() const {
  if (!open_line_) return parts_;
  // The rule is copied because BeginsPart changes it and parts() is const. The open line keeps any
  // trailing CR, as LineReader does for a last line without an LF.
  PartBoundaries rule = rule_;
  return parts_ + (rule.BeginsPart(open_length_) ? 1 : 0);
}

}  // namespace vellumtide
