// The fast conversions against the model (fuzz/kyd_model.h), over random
// inputs made of the bytes that matter. Also built against the core without
// SIMD and without AVX2, so every code path is checked.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kyd/kyd_layout.h"
#include "kyd/line_normaliser.h"
#include "kyd/rare_chars.h"
#include "fuzz/kyd_model.h"
#include "tests/kyd/kyd_test_util.h"

namespace vellumtide {
namespace {

using testing::Hex;

std::string ReferenceNormalise(const std::string& line) {
  bool marker = false;
  return model::ModelNormalise(line, &marker);
}

// Returns `count` random strings of up to `max_length` bytes, a byte from
// `alphabet` with probability 1/`rare`, else `common`.
class RandomBytes {
 public:
  explicit RandomBytes(std::uint32_t seed) : state_(seed) {}
  std::string Make(const std::string& alphabet, std::size_t max_length, int rare, char common) {
    const std::size_t length = Next() % (max_length + 1);
    std::string s;
    for (std::size_t k = 0; k < length; ++k) {
      s += Next() % rare == 0 || common == 0 ? alphabet[Next() % alphabet.size()] : common;
    }
    return s;
  }

 private:
  std::uint32_t Next() {
    state_ = state_ * 1103515245 + 12345;
    return state_ >> 8;
  }
  std::uint32_t state_;
};

TEST(LineNormaliserReference, RandomLines) {
  const std::string alphabet = std::string("[[[[(((())))]]]]5A9u\t \x80\x81\xB0\xA1\xFF", 26);
  RandomBytes random(12345);
  for (int round = 0; round < 20000; ++round) {
    const std::string line = random.Make(alphabet, 60, 1, 0);
    std::string converted = line;
    LineNormaliser(&converted);
    ASSERT_EQ(Hex(converted), Hex(ReferenceNormalise(line))) << "input " << Hex(line);
  }
}

// Mostly bytes of 0xA1 or more, so that long runs cross the blocks of the
// walk at every alignment. The second alphabet has nothing from 0x80 to
// 0xA0, so only the pairing of long runs decides whether a single byte is
// taken as a trail byte.
TEST(ReplaceRareCharsReference, RandomLines) {
  const RareCharMap map;
  const std::string alphabets[] = {std::string("a \x80\x81\xC8\x9C\x8F\xA0\xA1\xB0\xFE\xFF\x40", 13),
                                   std::string("a \x40\xA1\xB0\xFE\xFF", 7)};
  RandomBytes random(987);
  for (const std::string& alphabet : alphabets) {
    for (int round = 0; round < 20000; ++round) {
      const std::string line = random.Make(alphabet, 300, 4, '\xB0');
      std::string replaced = line;
      ReplaceRareChars(&replaced, map);
      ASSERT_EQ(Hex(replaced), Hex(model::ModelReplaceRare(line))) << "input " << Hex(line);
    }
  }
}

TEST(ReplaceRareCharsReference, LinesSeparatedByLineFeeds) {
  const RareCharMap map;
  const std::string alphabet = std::string("a\n\n\x81\xC8\x9C\x8F\xA0\xB0\x40", 10);
  RandomBytes random(4242);
  for (int round = 0; round < 20000; ++round) {
    const std::string text = random.Make(alphabet, 300, 4, '\xB0');
    std::string expected;
    for (std::size_t start = 0;;) {
      const std::size_t lf = text.find('\n', start);
      expected += model::ModelReplaceRare(text.substr(start, lf - start));
      if (lf == std::string::npos) break;
      expected += '\n';
      start = lf + 1;
    }
    std::string replaced = text;
    ReplaceRareCharsInLines(replaced.data(), replaced.size(), map);
    ASSERT_EQ(Hex(replaced), Hex(expected)) << "input " << Hex(text);
  }
}

TEST(ConvertTextReference, RandomTexts) {
  const RareCharMap map;
  // "Y" and "_" look like brackets to a quick test of the copy.
  const std::string alphabet = std::string("\n\n\r\n\r$$[[[[((((]]]]))))YYYY_5Aa \x80\x81\xC8\x9C\xA1\x1A", 38);
  RandomBytes random(777);
  KydContent book;  // reused, as a batch of conversions does
  for (int round = 0; round < 20000; ++round) {
    const std::string text = random.Make(alphabet, 400, 3, '\xB0');
    const model::ModelBook expected = model::ModelPlainLayout(text, "");
    ConvertText(text, map, &book, round % 7);
    ASSERT_EQ(Hex(book.content()), Hex(expected.content)) << "input " << Hex(text);
    ASSERT_EQ(book.chapters.size(), expected.found.size()) << "input " << Hex(text);
    for (std::size_t k = 0; k < book.chapters.size(); ++k) {
      EXPECT_EQ(book.chapters[k].offset, expected.found[k].offset);
      EXPECT_EQ(book.content().substr(book.chapters[k].offset, book.chapters[k].length), expected.found[k].title);
    }
  }
}

}  // namespace
}  // namespace vellumtide
