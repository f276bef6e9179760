#include "kyd/line_normaliser.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/simd.h"

namespace vellumtide {

constexpr std::array<PhoneticEntry, 50> kPhoneticTable = {{
    {0x09, 0x20, 0x00}, {0x30, 0x00, 0x69}, {0x31, 0x2E, 0xC0}, {0x32, 0x00, 0xB4}, {0x33, 0x00, 0xAD},
    {0x34, 0x3A, 0xBF}, {0x35, 0xB3, 0xC1}, {0x36, 0x21, 0xC8}, {0x37, 0xB1, 0x75}, {0x38, 0x3F, 0xAF},
    {0x39, 0xAB, 0xA2}, {0x3A, 0xC7, 0x00}, {0x3B, 0x00, 0xB0}, {0x3C, 0x76, 0x65}, {0x3D, 0x65, 0x6F},
    {0x3E, 0x00, 0x61}, {0x3F, 0x55, 0x00}, {0x40, 0x53, 0xC3}, {0x41, 0xAD, 0x70}, {0x42, 0xBF, 0x62},
    {0x43, 0xC1, 0x74}, {0x44, 0xCA, 0x64}, {0x45, 0xC3, 0x6B}, {0x46, 0xA6, 0x67}, {0x47, 0x76, 0x66},
    {0x48, 0x20, 0x76}, {0x49, 0xC0, 0xC2}, {0x4A, 0xC8, 0xB6}, {0x4B, 0x20, 0x73}, {0x4C, 0xB0, 0x7A},
    {0x4D, 0x20, 0xA6}, {0x4E, 0xAE, 0xAA}, {0x4F, 0xAD, 0x68}, {0x50, 0x20, 0x6D}, {0x51, 0xAF, 0x6E},
    {0x52, 0xC1, 0xAE}, {0x53, 0xC1, 0x6C}, {0x54, 0xB6, 0x72}, {0x55, 0x75, 0x6A}, {0x56, 0xAA, 0x77},
    {0x57, 0xC2, 0x6C}, {0x58, 0x20, 0x6E}, {0x59, 0xB4, 0x5B}, {0x5A, 0xB4, 0x2F}, {0x5B, 0xC3, 0x5D},
    {0x5C, 0xA2, 0xB3}, {0x5D, 0x63, 0xAB}, {0x5E, 0x67, 0x00}, {0x5F, 0x20, 0x00}, {0x75, 0x00, 0x61},
}};

namespace {

using Lookup = std::array<unsigned char, 128>;  // 0 = not in the table

// Returns the lookup of one kind of run: what each byte becomes in it.
constexpr Lookup MakeLookup(unsigned char PhoneticEntry::*run) {
  Lookup lookup{};
  for (const PhoneticEntry& entry : kPhoneticTable) lookup[entry.in] = entry.*run;
  return lookup;
}

constexpr Lookup kSquareLookup = MakeLookup(&PhoneticEntry::square);
constexpr Lookup kParenLookup = MakeLookup(&PhoneticEntry::paren);

constexpr bool IsBracket(unsigned char b) { return b == '[' || b == ']' || b == '(' || b == ')'; }

#ifdef VELLUMTIDE_SSE2
// Returns bit k set when byte k of the 16 at `p` is a bracket byte.
unsigned BracketMask(const unsigned char* p) {
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i hits = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('[')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8(']'))),
      _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('(')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8(')'))));
  return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

// Returns the position of the first bracket byte in [from, n), or n.
std::size_t FindBracket(const unsigned char* p, std::size_t from, std::size_t n) {
  std::size_t i = from;
  for (; n - i >= 16; i += 16) {
    const unsigned mask = BracketMask(p + i);
    if (mask != 0) return i + static_cast<std::size_t>(std::countr_zero(mask));
  }
  if (i == n) return n;
  unsigned mask;
  if (n >= 16) {
    // The last 16 bytes of the line, less those already looked at.
    mask = BracketMask(p + n - 16) >> (i - (n - 16));
  } else {
    unsigned char tail[16] = {};
    for (std::size_t k = i; k < n; ++k) tail[k - i] = p[k];
    mask = BracketMask(tail);
  }
  return mask != 0 ? i + static_cast<std::size_t>(std::countr_zero(mask)) : n;
}
#else
// Returns a word with 0x80 in the lowest byte of `word` that equals `c`
// (bytes above it may be flagged too).
constexpr std::uint64_t FlagByte(std::uint64_t word, unsigned char c) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  const std::uint64_t x = word ^ (kOnes * c);
  return (x - kOnes) & ~x & kHighBits;
}

// Returns the position of the first bracket byte in [from, n), or n.
std::size_t FindBracket(const unsigned char* p, std::size_t from, std::size_t n) {
  std::size_t i = from;
  if constexpr (std::endian::native == std::endian::little) {
    for (; n - i >= 8; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, p + i, sizeof(word));
      const std::uint64_t flags =
          FlagByte(word, '[') | FlagByte(word, ']') | FlagByte(word, '(') | FlagByte(word, ')');
      if (flags != 0) return i + static_cast<std::size_t>(std::countr_zero(flags)) / 8;
    }
  }
  for (; i < n; ++i) {
    if (IsBracket(p[i])) return i;
  }
  return n;
}
#endif

// Returns whether a character begins at `j`, given that one begins at
// `start` <= j. A byte of 0x80 or less always ends a character (alone or as
// a trail byte), and bytes above 0x80 after a character boundary pair up,
// so only the parity of the run of such bytes before `j` matters.
bool StartsCharacter(const unsigned char* p, std::size_t start, std::size_t j) {
  std::size_t k = j;
  while (k > start && p[k - 1] > 0x80) --k;
  return (j - k) % 2 == 0;
}

// Returns whether the four bytes at `p` (of which `left` remain) are `c`.
bool IsMarker(const unsigned char* p, std::size_t left, unsigned char c) {
  return left >= 4 && p[1] == c && p[2] == c && p[3] == c;
}

// Converts the inside of a run that an opener of table `run` has just
// opened, from `*i` (a character boundary) to the closer that ends it or the
// end of the line. Returns the output's new end.
unsigned char* ConvertRun(const unsigned char* in, std::size_t n, std::size_t* i, const Lookup* run,
                          unsigned char* o) {
  while (*i < n) {
    const unsigned char b = in[*i];
    if (IsBracket(b) && IsMarker(in + *i, n - *i, b)) {
      *i += 4;
      if (b == ']' || b == ')') {
        *o++ = ']';
        return o;
      }
      *o++ = '[';  // an opener inside a run switches to its own table
      run = b == '[' ? &kSquareLookup : &kParenLookup;
      continue;
    }
    if (b < 0x80 && (*run)[b] != 0) {
      const unsigned char value = (*run)[b];
      if (value > 0x80) *o++ = kSymbolLead;
      *o++ = value;
      ++*i;
    } else if (b > 0x80 && *i + 1 < n) {
      *o++ = b;  // a two-byte character is copied whole
      *o++ = in[*i + 1];
      *i += 2;
    } else {
      *o++ = b;
      ++*i;
    }
  }
  return o;
}

// Returns the position of the first marker in [j, n) that starts a
// character, or n. `j` is a bracket byte (or n), `known` a character
// boundary at or before it.
std::size_t NextMarker(const unsigned char* in, std::size_t known, std::size_t j, std::size_t n) {
  while (j < n && !(IsMarker(in + j, n - j, in[j]) && StartsCharacter(in, known, j))) {
    known = j + 1;  // a bracket byte ends a character either way
    j = FindBracket(in, j + 1, n);
  }
  return j;
}

// Converts the line `in` of `n` bytes from the character boundary `i`
// (outside any run), the next marker being at `marker` (or n), writing to
// `o`. Returns the output's new end.
unsigned char* ConvertFrom(const unsigned char* in, std::size_t n, std::size_t i, std::size_t marker,
                           unsigned char* o) {
  while (true) {
    // Outside runs only markers change anything.
    std::memcpy(o, in + i, marker - i);
    o += marker - i;
    if (marker == n) return o;
    const unsigned char b = in[marker];
    i = marker + 4;
    if (b == ']' || b == ')') {
      *o++ = ']';  // a closer with no run open
    } else {
      *o++ = '[';
      o = ConvertRun(in, n, &i, b == '[' ? &kSquareLookup : &kParenLookup, o);
    }
    if (i >= n) return o;
    marker = NextMarker(in, i, FindBracket(in, i, n), n);
  }
}

}  // namespace

std::size_t NormaliseLineTo(std::string_view line, char* out) {
  const unsigned char* in = reinterpret_cast<const unsigned char*>(line.data());
  const std::size_t n = line.size();
  unsigned char* o = reinterpret_cast<unsigned char*>(out);
  const std::size_t marker = NextMarker(in, 0, FindBracket(in, 0, n), n);
  return static_cast<std::size_t>(ConvertFrom(in, n, 0, marker, o) - o);
}

std::size_t NormaliseCopiedLine(std::string_view line, std::size_t first_bracket, char* out) {
  const unsigned char* in = reinterpret_cast<const unsigned char*>(line.data());
  const std::size_t n = line.size();
  const std::size_t marker = NextMarker(in, 0, FindBracket(in, std::min(first_bracket, n), n), n);
  if (marker == n) return n;  // `out` holds the line, which is its own form
  unsigned char* o = reinterpret_cast<unsigned char*>(out);
  return static_cast<std::size_t>(ConvertFrom(in, n, marker, marker, o + marker) - o);
}

void LineNormaliser(std::string* line) {
  const std::string_view view = *line;
  if (FindBracket(reinterpret_cast<const unsigned char*>(view.data()), 0, view.size()) == view.size()) return;
  std::string converted(2 * line->size(), '\0');
  converted.resize(NormaliseLineTo(*line, converted.data()));
  line->swap(converted);
}

}  // namespace vellumtide
