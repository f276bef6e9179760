#include "base/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/kyd_model.h"
#include "tests/support/line_cases.h"

namespace vellumtide {
namespace {

using testing::LineCase;

std::vector<std::string> NextLines(std::string_view bytes) {
  std::vector<std::string> lines;
  for (LineReader reader(bytes); !reader.AtEnd();) lines.emplace_back(reader.Next());
  return lines;
}

// The lines CopyNext gives, checking on the way that each was copied and
// where the first byte matching `pattern` is.
std::vector<std::string> CopiedLines(std::string_view bytes, const BytePattern& pattern) {
  std::vector<std::string> lines;
  LineReader reader(bytes);
  while (!reader.AtEnd()) {
    // Exactly the room promised, so that a write past it is caught.
    std::vector<char> out(reader.text().size() - reader.position());
    std::size_t first_match = 0;
    const std::string_view line = reader.CopyNext(out.data(), pattern, &first_match);
    EXPECT_EQ(std::string_view(out.data(), line.size()), line);
    std::size_t expected_match = 0;
    while (expected_match < line.size() && !pattern.Matches(static_cast<unsigned char>(line[expected_match]))) {
      ++expected_match;
    }
    EXPECT_EQ(first_match, expected_match) << line;
    lines.emplace_back(line);
  }
  return lines;
}

constexpr BytePattern kDigitsOrColon{0xF0, 0x30, 0x00, ':'};  // "0" to "?", ":"

class LineRulesTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRulesTest, NextGivesTheLines) { EXPECT_EQ(NextLines(GetParam().bytes), GetParam().lines); }

TEST_P(LineRulesTest, CopyNextGivesAndCopiesTheLines) {
  EXPECT_EQ(CopiedLines(GetParam().bytes, kDigitsOrColon), GetParam().lines);
}

// Whole, and in pieces of every size up to the text's: the count never
// depends on where the pieces meet.
TEST_P(LineRulesTest, CounterCountsTheLinesInAnyPieces) {
  const std::string& bytes = GetParam().bytes;
  for (std::size_t piece = 1; piece <= std::max<std::size_t>(bytes.size(), 1); ++piece) {
    LineCounter counter;
    for (std::size_t at = 0; at < bytes.size() && counter.Add(std::string_view(bytes).substr(at, piece));) at += piece;
    EXPECT_EQ(counter.lines(), GetParam().lines.size()) << "pieces of " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, LineRulesTest, ::testing::ValuesIn(testing::LineRuleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineCounterTest, NothingCountsAfterTheEndOfText) {
  LineCounter counter;
  EXPECT_TRUE(counter.Add("a\nb"));
  EXPECT_FALSE(counter.Add("c\x1a" "d\n"));
  EXPECT_FALSE(counter.Add("e\nf\n"));
  EXPECT_EQ(counter.lines(), 2u);
}

// Long pieces go through the vector paths, with a 0x1A in every place of a
// vector and LFs around it.
TEST(LineCounterTest, LongPiecesWithEndOfTextAnywhere) {
  for (std::size_t at = 0; at < 100; ++at) {
    std::string text(100, 'x');
    for (std::size_t i = 3; i < text.size(); i += 7) text[i] = '\n';
    text[at] = '\x1a';
    LineCounter counter;
    counter.Add(text);
    EXPECT_EQ(counter.lines(), NextLines(text).size()) << "0x1A at " << at;
  }
}

TEST(LineReaderTest, TextEndsAtTheFirstEndOfText) {
  EXPECT_EQ(LineReader("ab\x1a" "cd\x1a").text(), "ab");
  EXPECT_EQ(LineReader("abcd").text(), "abcd");
  EXPECT_TRUE(LineReader("\x1a" "abc").AtEnd());
}

TEST(LineReaderTest, StartAfterSkipsTheLineEnd) {
  const std::string_view text = "ab\r\ncd\nef";
  EXPECT_EQ(LineReader::StartAfter(text, 2), 4u);
  EXPECT_EQ(LineReader::StartAfter(text, 6), 7u);
}

// Random texts of line ends, CRs, 0x1A, pattern bytes and long runs of
// others, so that every vector width meets a line end and a match at every
// position, against the model's lines.
TEST(LineReaderTest, RandomTextsAgainstTheModel) {
  const std::string alphabet = std::string("\n\r\r\n\x1a" "5:ab\xb0\xa1", 11);
  std::uint32_t state = 2024;
  auto next = [&state] {
    state = state * 1103515245 + 12345;
    return state >> 8;
  };
  for (int round = 0; round < 5000; ++round) {
    std::string bytes;
    const std::size_t length = next() % 300;
    for (std::size_t k = 0; k < length; ++k) bytes += next() % 12 == 0 ? alphabet[next() % alphabet.size()] : 'x';
    std::vector<std::string> expected;
    for (const std::string_view line : model::ModelLines(bytes)) expected.emplace_back(line);
    ASSERT_EQ(NextLines(bytes), expected) << bytes;
    ASSERT_EQ(CopiedLines(bytes, kDigitsOrColon), expected) << bytes;
  }
}

}  // namespace
}  // namespace vellumtide
