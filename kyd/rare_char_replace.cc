// ReplaceRareChars: the walk over the characters of a line.
//
// Only bytes of 0xA0 or less can need work: a character with both bytes
// 0xA1 or more stays. A byte of 0x80 or less always ends a character (alone,
// or as a trail byte), and the bytes of 0xA1 or more that follow a character
// boundary pair up among themselves. So the walk goes by fixed blocks of
// bytes and needs, per block, only masks of the low bytes and the parity of
// the runs of high ones; the one fact carried from block to block is
// whether the block's first byte is the trail byte of a lead byte at the end
// of the block before. GBK text almost never needs more than that.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "kyd/rare_chars.h"
#include "base/simd.h"

namespace vellumtide {
namespace {

// A block is 64 bytes; bit k of a mask stands for byte k.
constexpr std::size_t kBlock = 64;
using Mask = std::uint64_t;

// Bit k of `low` is set when byte k of a block is 0xA0 or less; of `mid`
// when it is from 0x80 to 0xA0.
struct BlockMasks {
  Mask low;
  Mask mid;
};

#ifdef VELLUMTIDE_SSE2
template <typename V>
[[gnu::always_inline]] inline BlockMasks MasksWith(const unsigned char* p) {
  const typename V::Bytes a0 = V::Splat(0xA0);
  const typename V::Bytes x80 = V::Splat(0x80);
  BlockMasks masks{0, 0};
  for (std::size_t k = 0; k < kBlock / V::kWidth; ++k) {
    const typename V::Bytes chunk = V::Load(p + V::kWidth * k);
    // min(byte, 0xA0) == byte for bytes of 0xA0 or less; max for 0x80 or more.
    const typename V::Bytes low = V::Equal(V::Min(chunk, a0), chunk);
    const typename V::Bytes mid = V::And(low, V::Equal(V::Max(chunk, x80), chunk));
    masks.low |= static_cast<Mask>(V::TopBits(low)) << (V::kWidth * k);
    masks.mid |= static_cast<Mask>(V::TopBits(mid)) << (V::kWidth * k);
  }
  return masks;
}

BlockMasks MasksOf(const unsigned char* p) { return MasksWith<simd::Sse2>(p); }
#else
// Returns the top bits of the eight bytes of `flags` as bits 0 to 7.
Mask Gather(std::uint64_t flags) {
  // Multiplying a word of 0/1 bytes by this gathers byte k into bit 56 + k.
  constexpr std::uint64_t kGatherBits = 0x0102040810204080ULL;
  return ((flags >> 7) * kGatherBits) >> 56;
}

BlockMasks MasksOf(const unsigned char* p) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;
  // Added to the low 7 bits of a byte, sets its top bit exactly when those
  // bits are 0x21 or more.
  constexpr std::uint64_t kAtLeast21 = 0x5F5F5F5F5F5F5F5FULL;
  BlockMasks masks{0, 0};
  for (int k = 0; k < 8; ++k) {
    std::uint64_t word;
    std::memcpy(&word, p + 8 * k, sizeof(word));
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    const std::uint64_t high = word & kHighBits;
    const std::uint64_t low = ~(high & ((word & kLowBits) + kAtLeast21)) & kHighBits;
    masks.low |= Gather(low) << (8 * k);
    masks.mid |= Gather(low & high) << (8 * k);
  }
  return masks;
}
#endif

// Returns bit k set where a run of set bits of `bits` that has odd length
// ends right before bit k, runs counted from bit 0; `*to_end` tells whether
// a run of odd length reaches past the top bit. The carry trick: adding a
// run's lowest bit to the run clears it and sets the bit after it.
Mask OddRunEnds(Mask bits, bool* to_end) {
  constexpr Mask kEven = 0x5555555555555555ULL;
  const Mask starts = bits & ~(bits << 1);
  Mask even_carries, odd_carries;
  __builtin_add_overflow(bits, starts & kEven, &even_carries);
  *to_end = __builtin_add_overflow(bits, starts & ~kEven, &odd_carries);
  return (even_carries & ~bits & ~kEven) | (odd_carries & ~bits & kEven);
}

// What the walk does with the characters it settles. ReplaceAction
// rewrites them in place; CountAction only counts the blanks (and never
// writes).
class ReplaceAction {
 public:
  static constexpr bool kWrites = true;
  explicit ReplaceAction(const RareCharMap& map) : map_(map) {}

  // A lead byte without a trail byte.
  void LoneLead(unsigned char* lead) { *lead = ' '; }
  // A character with a byte of 0xA0 or less.
  void Pair(unsigned char* lead, unsigned char* trail) {
    const std::uint16_t code = map_.Find(*lead, *trail);
    *lead = code != 0 ? static_cast<unsigned char>(code >> 8) : ' ';
    *trail = code != 0 ? static_cast<unsigned char>(code & 0xFF) : ' ';
  }

 private:
  const RareCharMap& map_;
};

class CountAction {
 public:
  static constexpr bool kWrites = false;
  CountAction(const RareCharMap& map, std::size_t max_examples, BlankedChars* blanked)
      : map_(map), max_examples_(max_examples), blanked_(blanked) {}

  void LoneLead(unsigned char*) { ++blanked_->count; }
  void Pair(unsigned char* lead, unsigned char* trail) {
    if (map_.Find(*lead, *trail) != 0) return;
    ++blanked_->count;
    std::vector<std::uint16_t>& examples = blanked_->examples;
    if (examples.size() == max_examples_) return;
    const std::uint16_t code = static_cast<std::uint16_t>(*lead << 8 | *trail);
    if (std::find(examples.begin(), examples.end(), code) == examples.end()) examples.push_back(code);
  }

 private:
  const RareCharMap& map_;
  const std::size_t max_examples_;
  BlankedChars* blanked_;
};

// What a block hands on to the next one.
struct Carry {
  bool pending = false;   // its last byte is a lead byte not yet settled
  bool lead_low = false;  // ... and that lead byte is 0xA0 or less
};

// The walk over one buffer. With `kLfEndsLines`, the buffer holds lines
// separated by LF bytes, each walked as if alone: a lead byte right before
// an LF is a lone lead byte, and the LF stays.
// `Action` (ReplaceAction or CountAction) decides what becomes of the
// characters found.
template <bool kLfEndsLines, typename Action, BlockMasks (*MasksOfBlock)(const unsigned char*) = MasksOf>
class RareCharWalk {
 public:
  RareCharWalk(unsigned char* p, std::size_t size, Action& action) : p_(p), size_(size), action_(action) {}

  void Run() {
    std::size_t block = 0;
    Carry carry;
    for (; size_ - block > kBlock; block += kBlock) {
      carry = PassBlock(p_ + block, p_ + block - 1, kBlock, carry, false);
    }
    // The last 1 to kBlock bytes, padded with spaces: single bytes that do
    // not change how the real bytes pair up.
    const std::size_t n = size_ - block;
    if (n == 0) return;
    unsigned char tail[kBlock];
    std::memset(tail, ' ', kBlock);
    std::memcpy(tail, p_ + block, n);
    if (PassBlock(tail, p_ + block - 1, n, carry, true).pending) action_.LoneLead(&tail[n - 1]);
    if constexpr (Action::kWrites) std::memcpy(p_ + block, tail, n);
  }

 private:
  // Settles the character with lead byte `*lead` and trail byte `*trail`.
  // Returns whether the trail byte was taken (not so for an LF that ends
  // the line).
  bool Settle(unsigned char* lead, unsigned char* trail) const {
    if (kLfEndsLines && *trail == '\n') {
      action_.LoneLead(lead);  // a lead byte at the end of its line
      return false;
    }
    if (*lead <= 0xA0 || *trail <= 0xA0) action_.Pair(lead, trail);
    return true;
  }

  // Passes the block at `q` of which `n` bytes are real (the rest, up to
  // kBlock, padding); `prev` is the byte before it, a lead byte when
  // carry.pending. `last`: no bytes follow the real ones.
  Carry PassBlock(unsigned char* q, unsigned char* prev, std::size_t n, Carry carry, bool last) const {
    const BlockMasks masks = MasksOfBlock(q);
    // Both readings of the block (a character starts at byte 0, or at byte
    // 1 after the carried lead byte's trail byte), so that the carried bit
    // only selects between them.
    const Mask low0 = masks.low, low1 = masks.low | 1;
    bool to_end0, to_end1;
    const Mask odd0 = OddRunEnds(~low0, &to_end0), odd1 = OddRunEnds(~low1, &to_end1);
    const Mask work0 = masks.mid | (odd0 & low0);
    const Mask work1 = (masks.mid & ~Mask{1}) | (odd1 & low1);
    const bool start = carry.pending;
    if (start & ((masks.low & 1) | carry.lead_low)) Settle(prev, q);
    if ((start ? work1 : work0) == 0) return {start ? to_end1 : to_end0, false};
    return Walk(q, start ? low1 : low0, start ? 1 : 0, n, last);
  }

  // Walks the bytes of 0xA0 or less of a block one by one, from the
  // character boundary `pos`.
  Carry Walk(unsigned char* q, Mask low, std::size_t pos, std::size_t n, bool last) const {
    while (low != 0) {
      const std::size_t f = static_cast<std::size_t>(std::countr_zero(low));
      low &= low - 1;
      if (f >= n) break;      // padding
      if (f < pos) continue;  // already taken as a trail byte
      if ((f - pos) % 2 == 1) {
        // A run of bytes of 0xA1 or more of odd length ends in a lead byte
        // whose trail byte is this one (or an LF that ends the line: then
        // a single byte).
        Settle(q + f - 1, q + f);
        pos = f + 1;
      } else if (q[f] <= 0x80) {
        pos = f + 1;  // a single byte
      } else if (f + 1 < n) {
        pos = f + (Settle(q + f, q + f + 1) ? 2 : 1);
      } else {
        return LeadAtEnd(q + f, last);
      }
    }
    if (pos >= n || (n - pos) % 2 == 0) return {};
    return LeadAtEnd(q + n - 1, last);  // the runs of high bytes leave one over
  }

  // Handles a lead byte that is the last real byte of a block.
  Carry LeadAtEnd(unsigned char* lead, bool last) const {
    if (last) {
      action_.LoneLead(lead);  // no trail byte at all
      return {};
    }
    return {true, *lead <= 0xA0};
  }

  unsigned char* const p_;
  const std::size_t size_;
  Action& action_;
};

#ifdef VELLUMTIDE_AVX2
__attribute__((target("avx2"))) BlockMasks MasksOfAvx2(const unsigned char* p) {
  return MasksWith<simd::Avx2>(p);
}

// The walk with AVX2 masks, everything inlined into code built for AVX2.
template <bool kLfEndsLines, typename Action>
__attribute__((target("avx2"), flatten)) void RunAvx2(unsigned char* p, std::size_t size, Action& action) {
  RareCharWalk<kLfEndsLines, Action, MasksOfAvx2>(p, size, action).Run();
}
#endif

// REQUIRES: an Action that does not write may be given read-only `data`.
template <bool kLfEndsLines, typename Action>
void RunWalk(char* data, std::size_t size, Action& action) {
  unsigned char* p = reinterpret_cast<unsigned char*>(data);
#ifdef VELLUMTIDE_AVX2
  if (simd::HasAvx2()) return RunAvx2<kLfEndsLines>(p, size, action);
#endif
  RareCharWalk<kLfEndsLines, Action>(p, size, action).Run();
}

}  // namespace

void ReplaceRareChars(char* data, std::size_t size, const RareCharMap& map) {
  ReplaceAction action(map);
  RunWalk<false>(data, size, action);
}

void ReplaceRareChars(std::string* line, const RareCharMap& map) {
  ReplaceRareChars(line->data(), line->size(), map);
}

void ReplaceRareCharsInLines(char* data, std::size_t size, const RareCharMap& map) {
  ReplaceAction action(map);
  RunWalk<true>(data, size, action);
}

BlankedChars CountBlankedChars(std::string_view text, const RareCharMap& map, std::size_t max_examples) {
  BlankedChars blanked;
  CountAction action(map, max_examples, &blanked);
  // The counting walk reads only.
  RunWalk<true>(const_cast<char*>(text.data()), text.size(), action);
  return blanked;
}

}  // namespace vellumtide
