// The fast conversions against the rules read plainly: byte by byte, line
// by line, over random inputs made of the bytes that matter. Also built
// against the library without SIMD, so both code paths are checked.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kyd/kyd_layout.h"
#include "kyd/line_normaliser.h"
#include "kyd/rare_chars.h"
#include "tests/kyd/kyd_test_util.h"

namespace vellumtide {
namespace {

using testing::Hex;

std::string ReferenceNormalise(const std::string& line) {
  unsigned char square[128] = {}, paren[128] = {};
  for (const PhoneticPair& pair : kSquareBracketTable) square[pair.in] = pair.out;
  for (const PhoneticPair& pair : kParenthesisTable) paren[pair.in] = pair.out;
  const unsigned char* run = nullptr;
  std::string out;
  const std::size_t n = line.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char b = static_cast<unsigned char>(line[i]);
    if ((b == '[' || b == '(' || b == ']' || b == ')') && i + 4 <= n && line[i + 1] == line[i] &&
        line[i + 2] == line[i] && line[i + 3] == line[i]) {
      out += (b == '[' || b == '(') ? '[' : ']';
      run = b == '[' ? square : b == '(' ? paren : nullptr;
      i += 4;
    } else if (run != nullptr && b < 0x80 && run[b] != 0) {
      if (run[b] > 0x80) out += '\xAD';
      out += static_cast<char>(run[b]);
      ++i;
    } else if (b > 0x80 && i + 1 < n) {
      out += line.substr(i, 2);
      i += 2;
    } else {
      out += static_cast<char>(b);
      ++i;
    }
  }
  return out;
}

std::string ReferenceReplace(std::string line, const RareCharMap& map) {
  for (std::size_t i = 0; i < line.size();) {
    const unsigned char b = static_cast<unsigned char>(line[i]);
    if (b <= 0x80) {
      ++i;
      continue;
    }
    if (i + 1 == line.size()) {
      line[i] = ' ';
      break;
    }
    const unsigned char t = static_cast<unsigned char>(line[i + 1]);
    if (b <= 0xA0 || t <= 0xA0) {
      const std::uint16_t code = map.Find(b, t);
      line[i] = code != 0 ? static_cast<char>(code >> 8) : ' ';
      line[i + 1] = code != 0 ? static_cast<char>(code & 0xFF) : ' ';
    }
    i += 2;
  }
  return line;
}

// The content and chapters of a text, line by line as the rules say.
KydContent ReferenceConvert(std::string text, const RareCharMap& map) {
  text = text.substr(0, text.find('\x1A'));
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t lf = text.find('\n', start);
    std::size_t end = lf == std::string::npos ? text.size() : lf;
    std::string line = text.substr(start, end - start);
    if (lf != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = lf == std::string::npos ? text.size() : lf + 1;
  }
  KydContent book;
  std::string content;
  for (std::string line : lines) {
    line = ReferenceReplace(ReferenceNormalise(line), map);
    if (!content.empty()) content += '\r';
    if (line.empty()) continue;
    if (line[0] == '$') {
      line.erase(0, 1);
      if (!line.empty()) book.chapters.push_back({content.size(), line.size()});
    }
    content += line;
  }
  book.buffer = content;
  book.end = content.size();
  return book;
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
      ASSERT_EQ(Hex(replaced), Hex(ReferenceReplace(line, map))) << "input " << Hex(line);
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
      expected += ReferenceReplace(text.substr(start, lf - start), map);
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
    const KydContent expected = ReferenceConvert(text, map);
    ConvertText(text, map, &book, round % 7);
    ASSERT_EQ(Hex(book.content()), Hex(expected.content())) << "input " << Hex(text);
    ASSERT_EQ(book.chapters.size(), expected.chapters.size()) << "input " << Hex(text);
    for (std::size_t k = 0; k < book.chapters.size(); ++k) {
      EXPECT_EQ(book.chapters[k].offset, expected.chapters[k].offset);
      EXPECT_EQ(book.chapters[k].length, expected.chapters[k].length);
    }
  }
}

}  // namespace
}  // namespace vellumtide
