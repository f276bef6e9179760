// ReplaceRareChars on one line and ReplaceRareCharsInLines on many, against
// the plain restatement in kyd_model.h: same length, the model's bytes, and
// every two-byte character of the result has both bytes 0xA1 or more.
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
  for (std::size_t start = 0;;) {
    const std::size_t lf = input.find('\n', start);
    expected += vellumtide::model::ModelReplaceRare(input.substr(start, lf == std::string_view::npos ? lf : lf - start));
    if (lf == std::string_view::npos) break;
    expected.push_back('\n');
    start = lf + 1;
  }
  if (size > 0) std::memcpy(line.get(), data, size);
  vellumtide::ReplaceRareCharsInLines(line.get(), size, map);
  Check(std::string_view(line.get(), size) == expected, "ReplaceRareCharsInLines: each line as if alone");
  return 0;
}
