// The stored form of a .kyd file: a 4-byte header derived from a time t in
// seconds, then the plain layout XORed pair by pair with the outputs of an
// MSVCRT-style generator seeded with t. Applying the XOR pass again with the
// same t restores the plain bytes.
#ifndef VELLUMTIDE_KYD_SCRAMBLE_H_
#define VELLUMTIDE_KYD_SCRAMBLE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"

namespace vellumtide {

// The generator the reader's firmware expects: the linear congruential
// generator of the MSVCRT runtime (srand/rand). Seeding sets the state;
// every Next() first steps the state s = s * 214013 + 2531011 (mod 2^32)
// and then returns (s >> 16) & 0x7FFF.
class MsvcrtRandom {
 public:
  static constexpr std::uint32_t kMultiplier = 214013;
  static constexpr std::uint32_t kIncrement = 2531011;

  explicit MsvcrtRandom(std::uint32_t seed) : state_(seed) {}

  // Returns the next output, 0 to 32767.
  int Next() {
    state_ = state_ * kMultiplier + kIncrement;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }

 private:
  std::uint32_t state_;
};

// Where a conversion takes its time t from. The desktop program uses the
// real clock; the command line fixes it for reproducible output.
class ScrambleClock {
 public:
  // Returns the real clock: seconds since 1970-01-01 00:00:00 UTC.
  static ScrambleClock System() { return ScrambleClock(std::nullopt); }
  // Returns a clock that always reads `seconds`.
  static ScrambleClock Fixed(std::uint64_t seconds) { return ScrambleClock(seconds); }

  // Returns the time t as the stored form uses it: modulo 2^32.
  std::uint32_t Now() const;

 private:
  explicit ScrambleClock(std::optional<std::uint64_t> fixed) : fixed_(fixed) {}
  std::optional<std::uint64_t> fixed_;
};

// Size of the scramble header in front of the scrambled bytes.
inline constexpr std::size_t kScrambleHeaderSize = 4;

// Returns the header for time `t`: the two's-complement negation of t,
// rotated left by 13 bits.
std::uint32_t ScrambleHeader(std::uint32_t t);

// Returns the time t that `header` was made from (the inverse of
// ScrambleHeader).
std::uint32_t TimeFromScrambleHeader(std::uint32_t header);

// XORs the `size` bytes at `data` with the generator seeded with `t`: the
// pair at 2k, 2k+1 with the k-th output (low byte, then high byte), a last
// odd byte with the low byte of one further output. Applying it twice with
// the same t restores the bytes.
void XorWithGenerator(char* data, std::size_t size, std::uint32_t t);

// Turns the `size` bytes at `data`, kScrambleHeaderSize bytes of room
// followed by a plain layout, into the stored form for time `t`: fills in
// the header and scrambles the rest in place.
// REQUIRES: size >= kScrambleHeaderSize.
void ScrambleInPlace(char* data, std::size_t size, std::uint32_t t);

// Returns the stored form of `plain` for time `t`: the 4-byte little-endian
// header followed by the scrambled bytes (plain.size() + 4 bytes).
std::string ScrambleBytes(std::string_view plain, std::uint32_t t);

// Reads the plain kyd file at `path` and stores its stored form for time
// `t` in `*stored`. The file itself is left unchanged. Fails when the file
// cannot be opened or read.
Status ScrambleFile(const std::string& path, std::uint32_t t, std::string* stored);

// Same as above, reading t once from `clock`.
Status ScrambleFile(const std::string& path, const ScrambleClock& clock, std::string* stored);

}  // namespace vellumtide

#endif  // VELLUMTIDE_KYD_SCRAMBLE_H_
