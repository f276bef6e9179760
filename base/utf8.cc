/*
 * Checks one UTF-8 sequence at a time with ScanUtf8, which IsValidUtf8 walks across a text;
 * DecodeUtf8 turns a sequence that ScanUtf8 accepted into its code point.
 */
#include "base/utf8.h"

namespace vellumtide {

Utf8Sequence ScanUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char lead = p[0];
  if (lead < 0x80) return {1, true, false};
  std::size_t length;
  unsigned char min = 0x80, max = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) min = 0xA0;  // no overlong forms
    if (lead == 0xED) max = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) min = 0x90;
    if (lead == 0xF4) max = 0x8F;  // nothing above U+10FFFF
  } else {
    return {1, false, false};
  }
  for (std::size_t k = 1; k < length; ++k) {
    // Running out after k good bytes reports those k bytes as truncated, not as an ill-formed
    // sequence.
    if (k == bytes.size()) return {k, false, true};
    // Only the second byte's range is narrowed by the lead; later bytes always take 0x80 to 0xBF.
    const unsigned char lo = k == 1 ? min : 0x80;
    const unsigned char hi = k == 1 ? max : 0xBF;
    if (p[k] < lo || p[k] > hi) return {k, false, false};
  }
  return {length, true, false};
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const Utf8Sequence sequence = ScanUtf8(bytes.substr(i));
    if (!sequence.valid) return false;
    i += sequence.length;
  }
  return true;
}

char32_t DecodeUtf8(const char* bytes, std::size_t length) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  if (length == 1) return p[0];
  // Keeps the lead's payload bits: for length 3, 0x7F >> 3 is 0x0F, so E4 B8 AD gives 4, then
  // 0x138, then 0x4E2D.
  char32_t code_point = p[0] & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) code_point = (code_point << 6) | (p[k] & 0x3F);
  return code_point;
}

}  // namespace vellumtide
