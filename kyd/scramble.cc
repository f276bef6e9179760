#include "kyd/scramble.h"

#include <bit>
#include <cstring>
#include <ctime>

#include "base/file_io.h"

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

constexpr int kLanes = 8;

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

}  // namespace

std::uint32_t ScrambleClock::Now() const {
  if (fixed_) return static_cast<std::uint32_t>(*fixed_);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr)));
}

std::uint32_t ScrambleHeader(std::uint32_t t) { return std::rotl(0u - t, 13); }

std::uint32_t TimeFromScrambleHeader(std::uint32_t header) { return 0u - std::rotr(header, 13); }

void XorWithGenerator(char* data, std::size_t size, std::uint32_t t) {
  // Lane j holds the generator state that yields output 8b + j of block b,
  // so eight outputs come at once instead of through a chain of steps.
  std::uint32_t lanes[kLanes];
  std::uint32_t state = t;
  for (std::uint32_t& lane : lanes) {
    state = state * MsvcrtRandom::kMultiplier + MsvcrtRandom::kIncrement;
    lane = state;
  }
  unsigned char* p = reinterpret_cast<unsigned char*>(data);
  std::size_t i = 0;
  constexpr std::size_t kBlock = 2 * kLanes;
  for (; size - i >= kBlock; i += kBlock) {
    if constexpr (std::endian::native == std::endian::little) {
      std::uint16_t pairs[kLanes];
      std::memcpy(pairs, p + i, kBlock);
      for (int j = 0; j < kLanes; ++j) pairs[j] ^= static_cast<std::uint16_t>(Output(lanes[j]));
      std::memcpy(p + i, pairs, kBlock);
    } else {
      for (int j = 0; j < kLanes; ++j) XorPair(p + i + 2 * j, Output(lanes[j]));
    }
    for (std::uint32_t& lane : lanes) lane = lane * kLaneStep.mul + kLaneStep.add;
  }
  // Fewer than 8 pairs remain: the lanes hold exactly the outputs they need.
  for (int j = 0; i < size; ++j, i += 2) {
    const std::uint32_t r = Output(lanes[j]);
    if (i + 1 < size) {
      XorPair(p + i, r);
    } else {
      p[i] ^= static_cast<unsigned char>(r);
    }
  }
}

void ScrambleInPlace(std::string* buffer, std::uint32_t t) {
  const std::uint32_t header = ScrambleHeader(t);
  for (std::size_t i = 0; i < kScrambleHeaderSize; ++i) {
    (*buffer)[i] = static_cast<char>((header >> (8 * i)) & 0xFF);
  }
  XorWithGenerator(buffer->data() + kScrambleHeaderSize, buffer->size() - kScrambleHeaderSize, t);
}

std::string ScrambleBytes(std::string_view plain, std::uint32_t t) {
  std::string stored(kScrambleHeaderSize, '\0');
  stored.append(plain);
  ScrambleInPlace(&stored, t);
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
