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
#include "base/line_reader.h"
#include "kyd/line_normaliser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vellumtide::fuzz::Check;
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  bool saw_marker = false;
  const std::string expected = vellumtide::model::ModelNormalise(line, &saw_marker);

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

  // The writer's path: each line copied as it is read, then converted from
  // the first bracket on, in the same buffer; the lines are those Next()
  // gives.
  vellumtide::LineReader copies(line);
  vellumtide::LineReader lines(line);
  while (!copies.AtEnd()) {
    Check(!lines.AtEnd(), "CopyNext: as many lines as Next");
    // Exactly the room promised, so that a write past it is caught.
    const std::size_t room = copies.text().size() - copies.position();
    std::unique_ptr<char[]> copy(new char[room]);
    std::size_t first_bracket = 0;
    const std::string_view copied = copies.CopyNext(copy.get(), vellumtide::kMarkerBytes, &first_bracket);
    const std::string_view next = lines.Next();
    Check(copied.data() == next.data() && copied.size() == next.size(), "CopyNext: the line Next gives");
    Check(std::string_view(copy.get(), copied.size()) == copied, "CopyNext: copies the line");
    Check(first_bracket <= std::min(copied.find_first_of("[]()"), copied.size()),
          "CopyNext: at or before the first bracket");
    std::unique_ptr<char[]> converted(new char[std::max<std::size_t>(2 * copied.size(), 1)]);
    std::copy(copied.begin(), copied.end(), converted.get());
    bool marker = false;
    const std::string expected_line = vellumtide::model::ModelNormalise(copied, &marker);
    const std::size_t length = vellumtide::NormaliseCopiedLine(copied, first_bracket, converted.get());
    Check(std::string_view(converted.get(), length) == expected_line, "NormaliseCopiedLine: the model's bytes");
  }
  Check(lines.AtEnd(), "CopyNext: as many lines as Next");
  return 0;
}
