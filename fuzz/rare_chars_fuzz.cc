// ReplaceRareChars on one line and ReplaceRareCharsInLines on many, against
// the plain restatement in kyd_model.h: same length, the model's bytes, and
// every two-byte character of the result has both bytes 0xA1 or more; and
// CountBlankedChars against the model's count of blanks.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "fuzz/kyd_model.h"
#include "kyd/rare_chars.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using vellumtide::fuzz::Check;
  static const vellumtide::RareCharMap map;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  // Exactly `size` bytes, so that a read or write past the line is caught.
  std::unique_ptr<char[]> line(new char[size > 0 ? size : 1]);
  if (size > 0) std::memcpy(line.get(), data, size);
  vellumtide::ReplaceRareChars(line.get(), size, map);
  const std::string_view result(line.get(), size);
  Check(result == vellumtide::model::ModelReplaceRare(input), "ReplaceRareChars: the model's bytes");
  Check(vellumtide::model::AllCharactersAboveA0(result), "every two-byte character is 0xA1 0xA1 or above");

  // Already replaced: a second pass changes nothing.
  std::string again(result);
  vellumtide::ReplaceRareChars(&again, map);
  Check(again == result, "a second pass changes nothing");

  // The same bytes as LF-separated lines, each replaced as if alone.
  std::string expected;
  std::size_t blanked = 0;
  for (std::size_t start = 0;;) {
    const std::size_t lf = input.find('\n', start);
    const std::string_view line = input.substr(start, lf == std::string_view::npos ? lf : lf - start);
    expected += vellumtide::model::ModelReplaceRare(line, &blanked);
    if (lf == std::string_view::npos) break;
    expected.push_back('\n');
    start = lf + 1;
  }
  if (size > 0) std::memcpy(line.get(), data, size);
  vellumtide::ReplaceRareCharsInLines(line.get(), size, map);
  Check(std::string_view(line.get(), size) == expected, "ReplaceRareCharsInLines: each line as if alone");

  // Counting finds exactly what the replacement blanks, and writes nothing.
  if (size > 0) std::memcpy(line.get(), data, size);
  const vellumtide::BlankedChars counted =
      vellumtide::CountBlankedChars(std::string_view(line.get(), size), map, 3);
  Check(counted.count == blanked, "CountBlankedChars: the model's blanks");
  Check(counted.examples.size() <= 3, "CountBlankedChars: at most the examples asked for");
  Check(std::memcmp(line.get(), data, size) == 0 || size == 0, "CountBlankedChars: reads only");
  return 0;
}
