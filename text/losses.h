// What a text loses on its way into the reader: characters that GBK lacks,
// bytes that are not text in their encoding, and characters the reader's
// font rule blanks.
#ifndef VELLUMTIDE_TEXT_LOSSES_H_
#define VELLUMTIDE_TEXT_LOSSES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vellumtide {

// The visible mark ("□", U+25A1, in GB2312) written for every character
// that GBK lacks and every invalid byte sequence.
inline constexpr std::string_view kGbkPlaceholder = "\xA1\xF5";
inline constexpr std::string_view kUtf8Placeholder = "\xE2\x96\xA1";

struct TextLosses {
  static constexpr std::size_t kMaxExamples = 10;

  // Characters that GBK lacks, each written as the placeholder.
  std::uint64_t not_in_gbk = 0;
  // Byte sequences invalid in the text's encoding, each written as the
  // placeholder.
  std::uint64_t invalid = 0;
  // GBK characters outside GB2312 that the rare-character table lacks: the
  // reader shows them as blanks.
  std::uint64_t blanked = 0;
  // Up to kMaxExamples distinct characters counted in not_in_gbk or
  // blanked, as UTF-8, in the order first met.
  std::vector<std::string> examples;

  // Keeps `utf8` as an example unless it is one already or there are
  // enough.
  void AddExample(std::string_view utf8) {
    if (examples.size() >= kMaxExamples) return;
    for (const std::string& example : examples) {
      if (example == utf8) return;
    }
    examples.emplace_back(utf8);
  }
  // Adds what `other` counted (another text's losses, taken after these):
  // its counts, and its examples as far as there is room.
  void Add(const TextLosses& other) {
    not_in_gbk += other.not_in_gbk;
    invalid += other.invalid;
    blanked += other.blanked;
    for (const std::string& example : other.examples) AddExample(example);
  }
  // Returns how many characters the reader will not show as they were.
  std::uint64_t total() const { return not_in_gbk + invalid + blanked; }
  bool any() const { return total() > 0; }
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_TEXT_LOSSES_H_
