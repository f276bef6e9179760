// LineNormaliser and the two conversion paths the writer uses, against the
// plain restatement in kyd_model.h: the same bytes, never longer than twice
// the line, and a line without markers comes back unchanged.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "fuzz/kyd_model.h"
#include "kyd/line_normaliser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vellumtide::fuzz::Check;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  bool saw_marker = false;
  const std::string expected = vellumtide::fuzz::ModelNormalise(line, &saw_marker);

  // An output buffer of exactly the promised size, so that a write past it
  // is caught.
  const std::size_t room = 2 * size;
  std::unique_ptr<char[]> out(new char[room > 0 ? room : 1]);
  const std::size_t length = vellumtide::NormaliseLineTo(line, out.get());
  Check(length <= room, "NormaliseLineTo: no longer than twice the line");
  Check(std::string_view(out.get(), length) == expected, "NormaliseLineTo: the model's bytes");
  if (!saw_marker) Check(expected == line, "a line without markers is unchanged");
  if (!saw_marker) Check(length <= size, "no run opened: no growth");

  std::string in_place(line);
  vellumtide::LineNormaliser(&in_place);
  Check(in_place == expected, "LineNormaliser: the model's bytes");

  // The writer's path: copy up to the first LF, then convert from the first
  // bracket on, in the same buffer.
  const std::string_view first_line = line.substr(0, line.find('\n'));
  bool first_marker = false;
  const std::string first_expected = vellumtide::fuzz::ModelNormalise(first_line, &first_marker);
  const std::size_t copy_room = std::max<std::size_t>({size, 2 * first_line.size(), 1});
  std::unique_ptr<char[]> copy(new char[copy_room]);
  std::size_t first_bracket = 0;
  const std::size_t copied = vellumtide::CopyLineTo(line, copy.get(), &first_bracket);
  Check(copied == first_line.size(), "CopyLineTo: stops at the first LF");
  Check(std::string_view(copy.get(), copied) == first_line, "CopyLineTo: copies the line");
  Check(first_bracket <= std::min(first_line.find_first_of("[]()"), first_line.size()),
        "CopyLineTo: at or before the first bracket");
  const std::size_t converted = vellumtide::NormaliseCopiedLine(first_line, first_bracket, copy.get());
  Check(std::string_view(copy.get(), converted) == first_expected, "NormaliseCopiedLine: the model's bytes");
  return 0;
}
