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
// XORs whole blocks from `*i` on and advances `*i` and the lanes, a vector
// of lanes at a time.
template <typename V>
[[gnu::always_inline]] inline void XorBlocksWith(unsigned char* p, std::size_t size, std::size_t* i,
                                                 std::uint32_t* lanes) {
  constexpr int kLanesPerVector = V::kWidth / 4;
  constexpr int kVectors = kLanes / kLanesPerVector;
  typename V::Bytes state[kVectors];
  for (int v = 0; v < kVectors; ++v) state[v] = V::Load(lanes + kLanesPerVector * v);
  const typename V::Bytes mul = V::SplatWord(kLaneStep.mul);
  const typename V::Bytes add = V::SplatWord(kLaneStep.add);
  const typename V::Bytes mask = V::SplatWord(0x7FFF);
  for (; size - *i >= kBlock; *i += kBlock) {
    for (int v = 0; v < kVectors; v += 2) {
      // Outputs fit 15 bits, so the signed pack keeps them as they are;
      // read little-endian, each 16-bit pair is XORed with its output.
      const typename V::Bytes r0 = V::And(V::HighHalves(state[v]), mask);
      const typename V::Bytes r1 = V::And(V::HighHalves(state[v + 1]), mask);
      unsigned char* chunk = p + *i + V::kWidth / 2 * v;
      V::Store(chunk, V::Xor(V::Load(chunk), V::PackWords(r0, r1)));
    }
    for (int v = 0; v < kVectors; ++v) state[v] = V::AddWords(V::MultiplyWords(state[v], mul), add);
  }
  for (int v = 0; v < kVectors; ++v) V::Store(lanes + kLanesPerVector * v, state[v]);
}

#ifdef VELLUMTIDE_AVX2
__attribute__((target("avx2"), flatten)) void XorBlocksAvx2(unsigned char* p, std::size_t size, std::size_t* i,
                                                             std::uint32_t* lanes) {
  XorBlocksWith<simd::Avx2>(p, size, i, lanes);
}
#endif

void XorBlocks(unsigned char* p, std::size_t size, std::size_t* i, std::uint32_t* lanes) {
#ifdef VELLUMTIDE_AVX2
  if (simd::HasAvx2()) return XorBlocksAvx2(p, size, i, lanes);
#endif
  XorBlocksWith<simd::Sse2>(p, size, i, lanes);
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
