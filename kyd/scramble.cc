#include "kyd/scramble.h"

#include <bit>
#include <cstring>
#include <ctime>

#include "base/file_io.h"
#include "base/simd.h"

namespace vellumtide {
namespace {

// One or more generator steps folded into one: s -> s * mul + add.
struct Step {
  std::uint32_t mul;
  std::uint32_t add;
};

// Returns the step that applies `first`, then `then`.
constexpr Step Compose(Step first, Step then) {
  return {first.mul * then.mul, first.add * then.mul + then.add};
}

// The pass keeps 32 generator states at once: lane j yields outputs
// 32b + j, so 32 outputs come from independent steps instead of a chain.
constexpr int kLanes = 32;
constexpr std::size_t kBlock = 2 * kLanes;  // the bytes the lanes cover

constexpr Step LaneStep() {
  constexpr Step one{MsvcrtRandom::kMultiplier, MsvcrtRandom::kIncrement};
  Step step = one;
  for (int i = 1; i < kLanes; ++i) step = Compose(step, one);
  return step;
}

// Each lane jumps kLanes outputs ahead at a time.
constexpr Step kLaneStep = LaneStep();

constexpr std::uint32_t Output(std::uint32_t state) { return (state >> 16) & 0x7FFF; }

void XorPair(unsigned char* p, std::uint32_t r) {
  p[0] ^= static_cast<unsigned char>(r);
  p[1] ^= static_cast<unsigned char>(r >> 8);
}

#ifdef VELLUMTIDE_SSE2
// Returns the low 32 bits of the products of the four lanes of `a` with
// `mul` (SSE2 has no 32-bit multiply that keeps the low half).
__m128i MultiplyLow(__m128i a, __m128i mul) {
  const __m128i even = _mm_mul_epu32(a, mul);
  const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), mul);
  return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                            _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
}

#ifdef VELLUMTIDE_AVX2
// The AVX2 form of XorBlocks below: eight lanes to a register, and a
// multiply that keeps the low half.
__attribute__((target("avx2"))) void XorBlocksAvx2(unsigned char* p, std::size_t size, std::size_t* i,
                                                    std::uint32_t* lanes) {
  constexpr int kVectors = kLanes / 8;
  __m256i state[kVectors];
  for (int v = 0; v < kVectors; ++v) {
    state[v] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + 8 * v));
  }
  const __m256i mul = _mm256_set1_epi32(static_cast<int>(kLaneStep.mul));
  const __m256i add = _mm256_set1_epi32(static_cast<int>(kLaneStep.add));
  const __m256i mask = _mm256_set1_epi32(0x7FFF);
  for (; size - *i >= kBlock; *i += kBlock) {
    for (int v = 0; v < kVectors; v += 2) {
      const __m256i r0 = _mm256_and_si256(_mm256_srli_epi32(state[v], 16), mask);
      const __m256i r1 = _mm256_and_si256(_mm256_srli_epi32(state[v + 1], 16), mask);
      // The pack works within 128-bit halves; put the outputs back in order.
      const __m256i r = _mm256_permute4x64_epi64(_mm256_packs_epi32(r0, r1), _MM_SHUFFLE(3, 1, 2, 0));
      __m256i* chunk = reinterpret_cast<__m256i*>(p + *i + 16 * v);
      _mm256_storeu_si256(chunk, _mm256_xor_si256(_mm256_loadu_si256(chunk), r));
    }
    for (int v = 0; v < kVectors; ++v) state[v] = _mm256_add_epi32(_mm256_mullo_epi32(state[v], mul), add);
  }
  for (int v = 0; v < kVectors; ++v) _mm256_storeu_si256(reinterpret_cast<__m256i*>(lanes + 8 * v), state[v]);
}

#endif

// XORs whole blocks from `*i` on and advances `*i` and the lanes.
void XorBlocks(unsigned char* p, std::size_t size, std::size_t* i, std::uint32_t* lanes) {
#ifdef VELLUMTIDE_AVX2
  if (simd::HasAvx2()) return XorBlocksAvx2(p, size, i, lanes);
#endif
  constexpr int kVectors = kLanes / 4;
  __m128i state[kVectors];
  for (int v = 0; v < kVectors; ++v) state[v] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + 4 * v));
  const __m128i mul = _mm_set1_epi32(static_cast<int>(kLaneStep.mul));
  const __m128i add = _mm_set1_epi32(static_cast<int>(kLaneStep.add));
  const __m128i mask = _mm_set1_epi32(0x7FFF);
  for (; size - *i >= kBlock; *i += kBlock) {
    for (int v = 0; v < kVectors; v += 2) {
      // Outputs fit 15 bits, so the signed pack keeps them as they are;
      // read little-endian, each 16-bit pair is XORed with its output.
      const __m128i r0 = _mm_and_si128(_mm_srli_epi32(state[v], 16), mask);
      const __m128i r1 = _mm_and_si128(_mm_srli_epi32(state[v + 1], 16), mask);
      __m128i* chunk = reinterpret_cast<__m128i*>(p + *i + 8 * v);
      _mm_storeu_si128(chunk, _mm_xor_si128(_mm_loadu_si128(chunk), _mm_packs_epi32(r0, r1)));
    }
    for (int v = 0; v < kVectors; ++v) state[v] = _mm_add_epi32(MultiplyLow(state[v], mul), add);
  }
  for (int v = 0; v < kVectors; ++v) _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes + 4 * v), state[v]);
}
#else
void XorBlocks(unsigned char* p, std::size_t size, std::size_t* i, std::uint32_t* lanes) {
  for (; size - *i >= kBlock; *i += kBlock) {
    for (int j = 0; j < kLanes; ++j) XorPair(p + *i + 2 * j, Output(lanes[j]));
    for (int j = 0; j < kLanes; ++j) lanes[j] = lanes[j] * kLaneStep.mul + kLaneStep.add;
  }
}
#endif

}  // namespace

std::uint32_t ScrambleClock::Now() const {
  if (fixed_) return static_cast<std::uint32_t>(*fixed_);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr)));
}

std::uint32_t ScrambleHeader(std::uint32_t t) { return std::rotl(0u - t, 13); }

std::uint32_t TimeFromScrambleHeader(std::uint32_t header) { return 0u - std::rotr(header, 13); }

void XorWithGenerator(char* data, std::size_t size, std::uint32_t t) {
  std::uint32_t lanes[kLanes];
  std::uint32_t state = t;
  for (std::uint32_t& lane : lanes) {
    state = state * MsvcrtRandom::kMultiplier + MsvcrtRandom::kIncrement;
    lane = state;
  }
  unsigned char* p = reinterpret_cast<unsigned char*>(data);
  std::size_t i = 0;
  XorBlocks(p, size, &i, lanes);
  // Less than a block remains: the lanes hold exactly the outputs it needs.
  for (int j = 0; i < size; ++j, i += 2) {
    const std::uint32_t r = Output(lanes[j]);
    if (i + 1 < size) {
      XorPair(p + i, r);
    } else {
      p[i] ^= static_cast<unsigned char>(r);
    }
  }
}

void ScrambleInPlace(char* data, std::size_t size, std::uint32_t t) {
  const std::uint32_t header = ScrambleHeader(t);
  for (std::size_t i = 0; i < kScrambleHeaderSize; ++i) {
    data[i] = static_cast<char>((header >> (8 * i)) & 0xFF);
  }
  XorWithGenerator(data + kScrambleHeaderSize, size - kScrambleHeaderSize, t);
}

std::string ScrambleBytes(std::string_view plain, std::uint32_t t) {
  std::string stored(kScrambleHeaderSize, '\0');
  stored.append(plain);
  ScrambleInPlace(stored.data(), stored.size(), t);
  return stored;
}

Status ScrambleFile(const std::string& path, std::uint32_t t, std::string* stored) {
  std::string plain;
  Status status = ReadWholeFile(path, &plain);
  if (!status.ok()) return status;
  *stored = ScrambleBytes(plain, t);
  return Status::OK();
}

Status ScrambleFile(const std::string& path, const ScrambleClock& clock, std::string* stored) {
  return ScrambleFile(path, clock.Now(), stored);
}

}  // namespace vellumtide
