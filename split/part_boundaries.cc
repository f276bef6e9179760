#include "split/part_boundaries.h"

#include <algorithm>
#include <limits>

namespace vellumtide {

PartBoundaries PartBoundaries::BySize(std::int32_t kb_per_part) {
  const std::int32_t cap_kb = std::clamp(kb_per_part, 0, kMaxKbPerPart);
  return PartBoundaries(static_cast<std::uint64_t>(cap_kb) * 1024, 0);
}

PartBoundaries PartBoundaries::ByLines(std::int32_t lines_per_part) {
  return PartBoundaries(0, lines_per_part > 0 ? static_cast<std::uint64_t>(lines_per_part)
                                              : std::numeric_limits<std::uint64_t>::max());
}

PartBoundaries PartBoundaries::ByCount(std::int32_t file_count, std::int32_t size_kb, std::int32_t line_count) {
  const std::int64_t bytes = (static_cast<std::int64_t>(size_kb) * 512 + line_count) * 2;
  const std::int64_t budget = file_count > 0 ? bytes / file_count : 0;
  return PartBoundaries(static_cast<std::uint64_t>(std::max<std::int64_t>(budget, 0)), 0);
}

}  // namespace vellumtide
