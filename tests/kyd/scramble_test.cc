/*
 * Tests a byte scrambler keyed by a 32-bit time. MsvcrtRandom is seeded with that time, and
 * XorWithGenerator XORs each pair of bytes with one generator output: the low byte goes to the
 * even position and the high byte to the odd one. ScrambleBytes puts ScrambleHeader(time) in
 * front, lowest byte first, and TimeFromScrambleHeader recovers the time from it. ScrambleFile
 * does the same for a file's contents, taking the time from a ScrambleClock and leaving the file
 * unchanged.
 */
#include "kyd/scramble.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/kyd/kyd_test_util.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_data.h"

namespace vellumtide {
namespace {

using testing::Bytes;
using testing::Hex;

TEST(MsvcrtRandom, FirstOutputsForSeedOne) {
  MsvcrtRandom random(1);
  // Pins the first five outputs for seed 1.
  for (int expected : {41, 18467, 6334, 26500, 19169}) EXPECT_EQ(random.Next(), expected);
}

TEST(MsvcrtRandom, FirstOutputsForTheBillionthSecond) {
  MsvcrtRandom random(1000000000);
  EXPECT_EQ(random.Next(), 18686);
  EXPECT_EQ(random.Next(), 28840);
}

TEST(ScrambleHeader, BillionthSecond) {
  // With no data, ScrambleBytes gives only the header, lowest byte first: A6C0188C becomes 8C 18
  // C0 A6.
  EXPECT_EQ(ScrambleHeader(1000000000), 0xA6C0188Cu);
  EXPECT_EQ(Hex(ScrambleBytes("", 1000000000)), "8C 18 C0 A6");
}

TEST(ScrambleHeader, TimeComesBack) {
  // The header must invert over the whole 32-bit range, both ends and the sign boundary included;
  // time 0 gives header 0.
  for (std::uint32_t t : {0u, 1u, 1000000000u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 1700000000u}) {
    EXPECT_EQ(TimeFromScrambleHeader(ScrambleHeader(t)), t) << t;
  }
  EXPECT_EQ(ScrambleHeader(0), 0u);
}

TEST(ScrambleBytes, MagicAtTheBillionthSecond) {
  // Four data bytes give eight: the four header bytes, then the four scrambled bytes.
  EXPECT_EQ(Hex(ScrambleBytes(Bytes("48 50 36 31"), 1000000000)), "8C 18 C0 A6 B6 18 9E 41");
}

// The 58-byte plain layout of the text "abc" CR LF "def" CR LF in book.txt.
TEST(ScrambleBytes, FiftyEightByteExample) {
  const std::string plain = testing::ReadTestData("book.plain");
  ASSERT_EQ(plain.size(), 58u);
  EXPECT_EQ(Hex(ScrambleBytes(plain, 1000000000)), Hex(testing::ReadTestData("book.kyd")));
}

// Reference: the generator one output per pair, as the format defines it.
std::string ScrambleOneByOne(const std::string& plain, std::uint32_t t) {
  std::string out = plain;
  MsvcrtRandom random(t);
  for (std::size_t i = 0; i < out.size(); i += 2) {
    const int r = random.Next();
    out[i] = static_cast<char>(out[i] ^ (r & 0xFF));
    // With an odd length, the last byte uses only the low byte of its output.
    if (i + 1 < out.size()) out[i + 1] = static_cast<char>(out[i + 1] ^ (r >> 8));
  }
  return out;
}

// Every length around the eight-pair blocks, odd and even, and several
// seeds: the blocked pass must equal one output per pair.
TEST(XorWithGenerator, MatchesOneOutputPerPair) {
  // Lengths 0 to 200 cover every remainder against blocks of eight pairs (16 bytes), at both ends
  // of the seed range.
  for (std::uint32_t t : {0u, 1u, 1000000000u, 0xFFFFFFFFu}) {
    for (std::size_t n = 0; n <= 200; ++n) {
      std::string plain(n, '\0');
      for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<char>(i * 37 + 11);
      std::string data = plain;
      XorWithGenerator(data.data(), data.size(), t);
      ASSERT_EQ(Hex(data), Hex(ScrambleOneByOne(plain, t))) << "t=" << t << " n=" << n;
      // XOR is its own inverse, so a second pass with the same seed restores the input.
      XorWithGenerator(data.data(), data.size(), t);
      ASSERT_EQ(data, plain) << "not restored, t=" << t << " n=" << n;
    }
  }
}

TEST(XorWithGenerator, OddPositionsKeepTheirTopBit) {
  // With all bytes FF and an odd length, every odd byte must keep bit 7, which holds only if the
  // high byte of each output never sets it.
  std::string data(1001, '\xFF');
  XorWithGenerator(data.data(), data.size(), 123456789);
  for (std::size_t i = 1; i < data.size(); i += 2) EXPECT_TRUE(data[i] & 0x80) << i;
}

TEST(ScrambleFile, ReadsThePlainFileAndLeavesIt) {
  testing::TempDir dir;
  const std::string plain = Bytes("48 50 36 31 31");
  const std::string path = dir.Write("plain.kyd", plain);
  std::string stored;
  // ScrambleFile writes the result into stored and reports success through its status.
  ASSERT_TRUE(ScrambleFile(path, ScrambleClock::Fixed(1000000000), &stored).ok());
  EXPECT_EQ(stored, ScrambleBytes(plain, 1000000000));
  // The result is the file's bytes plus the four-byte header.
  EXPECT_EQ(stored.size(), plain.size() + 4);
  EXPECT_EQ(testing::ReadFileOrDie(path), plain);
}

TEST(ScrambleFile, MissingFileFails) {
  testing::TempDir dir;
  std::string stored;
  // A path with no file behind it gives a status that is not ok.
  EXPECT_FALSE(ScrambleFile(dir.File("missing"), 1, &stored).ok());
}

TEST(ScrambleClock, FixedIsTakenModulo32Bits) {
  EXPECT_EQ(ScrambleClock::Fixed(1000000000).Now(), 1000000000u);
  // Fixed keeps the low 32 bits of its argument: 0x100000005 becomes 5.
  EXPECT_EQ(ScrambleClock::Fixed(0x100000005ULL).Now(), 5u);
}

}  // namespace
}  // namespace vellumtide
