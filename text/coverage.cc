#include "text/coverage.h"

#include <string>

#include "base/iconv_converter.h"

namespace vellumtide {

void CountBlankedCharacters(std::string_view gbk, const RareCharMap& map, TextLosses* losses) {
  // find, not memchr: an empty text may have no bytes at all.
  gbk = gbk.substr(0, gbk.find('\x1A'));
  const BlankedChars blanked = CountBlankedChars(gbk, map, TextLosses::kMaxExamples);
  losses->blanked += blanked.count;
  if (blanked.examples.empty()) return;
  IconvConverter decoder("UTF-8", "GBK");
  if (!decoder.valid()) return;
  for (const std::uint16_t code : blanked.examples) {
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    std::string_view in(bytes, 2);
    std::string utf8;
    // Two bytes that are no GBK character (a lead byte and an ASCII byte)
    // make no example.
    if (decoder.Convert(&in, &utf8) == 0) losses->AddExample(utf8);
  }
}

}  // namespace vellumtide
