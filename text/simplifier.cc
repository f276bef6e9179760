/*
 * Wraps an OpenCC traditional-to-simplified converter, which only Open can create. It serves two
 * uses. Convert simplifies a text, working around NUL bytes. IsMainlyTraditional decides whether a
 * text needs it by converting each distinct Han character alone and weighting the changed ones by
 * how often they occur.
 */
#include "text/simplifier.h"

#include <opencc/opencc.h>

#include <cstddef>
#include <exception>
#include <map>
#include <vector>

#include "base/utf8.h"

namespace vellumtide {
namespace {

constexpr std::size_t kMinHanCharacters = 20;
constexpr std::size_t kTraditionalShareInTenths = 1;  // at least 1 in 10

// Covers the CJK Unified Ideographs block, Extension A, the compatibility ideographs and the
// supplementary-plane extensions.
bool IsHan(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x3134F);
}

}  // namespace

Simplifier::Simplifier(std::unique_ptr<opencc::SimpleConverter> converter) : converter_(std::move(converter)) {}

Simplifier::~Simplifier() = default;

Status Simplifier::Open(std::unique_ptr<Simplifier>* simplifier) {
  try {
    // OpenCC reports a missing configuration or dictionary by throwing, which the catch below
    // turns into a Status naming the configuration.
    auto converter = std::make_unique<opencc::SimpleConverter>(OPENCC_DEFAULT_CONFIG_TRAD_TO_SIMP);
    simplifier->reset(new Simplifier(std::move(converter)));
    return Status::OK();
  } catch (const std::exception& e) {
    return Status::IoError(OPENCC_DEFAULT_CONFIG_TRAD_TO_SIMP, std::string("OpenCC cannot load it: ") + e.what());
  }
}

Status Simplifier::Convert(std::string_view utf8, std::string* out) const {
  try {
    // OpenCC stops at a NUL byte, so the text goes in the stretches
    // between them.
    for (;;) {
      const std::size_t nul = utf8.find('\0');
      const std::string_view stretch = utf8.substr(0, nul);
      // Empty stretches between adjacent NUL bytes are skipped. For "a\0\0b", "a" is converted,
      // two NULs are copied and "b" is converted.
      if (!stretch.empty()) out->append(converter_->Convert(stretch.data(), stretch.size()));
      if (nul == std::string_view::npos) break;
      out->push_back('\0');
      utf8.remove_prefix(nul + 1);
    }
    return Status::OK();
  } catch (const std::exception& e) {
    return Status::IoError("", std::string("OpenCC failed to convert the text: ") + e.what());
  }
}

bool Simplifier::IsMainlyTraditional(std::string_view utf8) const {
  // Each distinct Han character once, on a line of its own so that no two
  // make a word: the conversion then tells which are traditional.
  std::map<char32_t, std::size_t> counts;
  std::size_t han = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Sequence sequence = ScanUtf8(utf8.substr(i));
    // Invalid sequences are stepped over rather than counted.
    if (sequence.valid) {
      const char32_t c = DecodeUtf8(utf8.data() + i, sequence.length);
      if (IsHan(c)) {
        ++counts[c];
        ++han;
      }
    }
    i += sequence.length;
  }
  // Below 20 Han characters the text is never judged traditional, and OpenCC is not called.
  if (han < kMinHanCharacters) return false;

  std::string lines;
  // The std::map iterates in code-point order, and the loop below walks the same order to pair
  // each converted line with its character.
  for (const auto& [c, count] : counts) {
    AppendUtf8(c, &lines);
    lines.push_back('\n');
  }
  std::string converted;
  if (!Convert(lines, &converted).ok()) return false;

  std::size_t changed = 0;
  std::size_t start = 0;
  for (const auto& [c, count] : counts) {
    const std::size_t end = converted.find('\n', start);
    // If the output has fewer lines than expected, the remaining characters count as unchanged.
    if (end == std::string::npos) break;
    std::string original;
    AppendUtf8(c, &original);
    if (converted.compare(start, end - start, original) != 0) changed += count;
    start = end + 1;
  }
  // For example, 200 Han characters with 20 occurrences of changed ones gives 20×10 ≥ 200×1, so
  // the text is judged traditional.
  return changed * 10 >= han * kTraditionalShareInTenths;
}

}  // namespace vellumtide
