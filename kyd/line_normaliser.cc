#include "kyd/line_normaliser.h"

#include <cstdint>
#include <cstring>

namespace vellumtide {

// Input byte, output byte; an output above 0x80 is a symbol's second byte.
constexpr std::array<PhoneticPair, 44> kSquareBracketTable = {{
    {0x09, 0x20}, {0x31, 0x2E}, {0x34, 0x3A}, {0x35, 0xB3}, {0x36, 0x21}, {0x37, 0xB1}, {0x38, 0x3F},
    {0x39, 0xAB}, {0x3A, 0xC7}, {0x3C, 0x76}, {0x3D, 0x65}, {0x3F, 0x55}, {0x40, 0x53}, {0x41, 0xAD},
    {0x42, 0xBF}, {0x43, 0xC1}, {0x44, 0xCA}, {0x45, 0xC3}, {0x46, 0xA6}, {0x47, 0x76}, {0x48, 0x20},
    {0x49, 0xC0}, {0x4A, 0xC8}, {0x4B, 0x20}, {0x4C, 0xB0}, {0x4D, 0x20}, {0x4E, 0xAE}, {0x4F, 0xAD},
    {0x50, 0x20}, {0x51, 0xAF}, {0x52, 0xC1}, {0x53, 0xC1}, {0x54, 0xB6}, {0x55, 0x75}, {0x56, 0xAA},
    {0x57, 0xC2}, {0x58, 0x20}, {0x59, 0xB4}, {0x5A, 0xB4}, {0x5B, 0xC3}, {0x5C, 0xA2}, {0x5D, 0x63},
    {0x5E, 0x67}, {0x5F, 0x20},
}};

constexpr std::array<PhoneticPair, 45> kParenthesisTable = {{
    {0x30, 0x69}, {0x31, 0xC0}, {0x32, 0xB4}, {0x33, 0xAD}, {0x34, 0xBF}, {0x35, 0xC1}, {0x36, 0xC8},
    {0x37, 0x75}, {0x38, 0xAF}, {0x39, 0xA2}, {0x3B, 0xB0}, {0x3C, 0x65}, {0x3D, 0x6F}, {0x3E, 0x61},
    {0x40, 0xC3}, {0x41, 0x70}, {0x42, 0x62}, {0x43, 0x74}, {0x44, 0x64}, {0x45, 0x6B}, {0x46, 0x67},
    {0x47, 0x66}, {0x48, 0x76}, {0x49, 0xC2}, {0x4A, 0xB6}, {0x4B, 0x73}, {0x4C, 0x7A}, {0x4D, 0xA6},
    {0x4E, 0xAA}, {0x4F, 0x68}, {0x50, 0x6D}, {0x51, 0x6E}, {0x52, 0xAE}, {0x53, 0x6C}, {0x54, 0x72},
    {0x55, 0x6A}, {0x56, 0x77}, {0x57, 0x6C}, {0x58, 0x6E}, {0x59, 0x5B}, {0x5A, 0x2F}, {0x5B, 0x5D},
    {0x5C, 0xB3}, {0x5D, 0xAB}, {0x75, 0x61},
}};

namespace {

using Lookup = std::array<unsigned char, 128>;  // 0 = not in the table

constexpr Lookup MakeLookup(const auto& pairs) {
  Lookup lookup{};
  for (const PhoneticPair& pair : pairs) lookup[pair.in] = pair.out;
  return lookup;
}

constexpr Lookup kSquareLookup = MakeLookup(kSquareBracketTable);
constexpr Lookup kParenLookup = MakeLookup(kParenthesisTable);

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Returns whether any byte of `word` equals `c`.
constexpr bool HasByte(std::uint64_t word, unsigned char c) {
  const std::uint64_t x = word ^ (kOnes * c);
  return ((x - kOnes) & ~x & kHighBits) != 0;
}

// Returns whether `line` holds any of the bytes a marker is made of. A line
// without them has no marker and is left as it is.
bool MayHoldMarker(std::string_view line) {
  const char* p = line.data();
  std::size_t n = line.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof(word));
    if (HasByte(word, '[') || HasByte(word, ']') || HasByte(word, '(') || HasByte(word, ')')) {
      return true;
    }
  }
  for (; n > 0; ++p, --n) {
    if (*p == '[' || *p == ']' || *p == '(' || *p == ')') return true;
  }
  return false;
}

// Returns whether the four bytes at `p` (of which `left` remain) are `c`.
bool IsMarker(const unsigned char* p, std::size_t left, unsigned char c) {
  return left >= 4 && p[1] == c && p[2] == c && p[3] == c;
}

}  // namespace

std::size_t NormaliseLineTo(std::string_view line, char* out) {
  if (!MayHoldMarker(line)) {
    if (!line.empty()) std::memcpy(out, line.data(), line.size());
    return line.size();
  }
  const unsigned char* in = reinterpret_cast<const unsigned char*>(line.data());
  const std::size_t n = line.size();
  unsigned char* o = reinterpret_cast<unsigned char*>(out);
  const Lookup* run = nullptr;  // the open run's table, or none
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = in[i];
    if ((b == '[' || b == '(' || b == ']' || b == ')') && IsMarker(in + i, n - i, b)) {
      if (b == '[' || b == '(') {
        *o++ = '[';
        run = b == '[' ? &kSquareLookup : &kParenLookup;
      } else {
        *o++ = ']';
        run = nullptr;
      }
      i += 4;
      continue;
    }
    if (run != nullptr && b < 0x80 && (*run)[b] != 0) {
      const unsigned char value = (*run)[b];
      if (value > 0x80) *o++ = kSymbolLead;
      *o++ = value;
      ++i;
      continue;
    }
    if (b > 0x80 && i + 1 < n) {
      *o++ = b;
      *o++ = in[i + 1];
      i += 2;
      continue;
    }
    *o++ = b;
    ++i;
  }
  return static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(out));
}

void LineNormaliser(std::string* line) {
  if (line->empty() || !MayHoldMarker(*line)) return;
  std::string converted(2 * line->size(), '\0');
  converted.resize(NormaliseLineTo(*line, converted.data()));
  line->swap(converted);
}

}  // namespace vellumtide
