/*
 * Checks how text becomes the plain, unscrambled layout of a book. ConvertText turns text into
 * content with chapter spans. BuildPlainLayout and EncodeTableHead put a head before that content:
 * an 8-byte magic, a 32-byte title field, a count byte at 40, the bytes 24 00 00, titles separated
 * by 0D and ended by 00, and one 3-byte little-endian position per chapter. Layouts are compared
 * as hex so a failure shows the bytes that differ, and several are read back through
 * ParseKydLayout. ChapterTableInfo reports how many chapters were written and how many left out,
 * and whether the first line stood in as the only chapter.
 */
#include "kyd/kyd_layout.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kyd/kyd_reader.h"
#include "tests/kyd/kyd_test_util.h"
#include "tests/support/test_data.h"

namespace vellumtide {
namespace {

using testing::Bytes;
using testing::Hex;

// These are the 8 bytes every layout starts with, and the title field follows at byte 8.
const std::string kMagic = Bytes("48 50 36 31 31 20 20 96");

// The title field for a short title: its bytes, then zeros up to 32.
std::string TitleField(const std::string& title) {
  std::string field = title;
  field.resize(32, '\0');
  return field;
}

// Build runs BuildPlainLayout with a default-constructed RareCharMap and leaves the chapter table
// report in info_ for the checks that follow.
class KydLayoutTest : public ::testing::Test {
 protected:
  std::string Build(std::string_view text, std::string_view title = "book") {
    return BuildPlainLayout(text, title, map_, &info_);
  }

  const RareCharMap map_;
  ChapterTableInfo info_;
};

TEST_F(KydLayoutTest, TwoLinesWithoutChapters) {
  const std::string layout = Build(testing::ReadTestData("book.txt"));
  EXPECT_EQ(Hex(layout), Hex(testing::ReadTestData("book.plain")));
  // After the 40 bytes of magic and title come count 1, then 24 00 00, then the fallback title
  // "abc" ended by 00, then its position 2B = 43, then the content. The head is 44 + 3 + 1 + 3 =
  // 51 bytes and 51 − 8 = 43, so a position counts from the end of the magic.
  EXPECT_EQ(Hex(layout.substr(40)), Hex(Bytes("01 24 00 00 'abc' 00 2B 00 00 'abc' 0D 'def'")));
  EXPECT_EQ(layout.size(), 58u);
  // With no "$" lines the first line stands in as the only chapter, and info_ flags this as
  // fallback.
  EXPECT_EQ(info_.written, 1);
  EXPECT_TRUE(info_.fallback);
}

TEST_F(KydLayoutTest, TwoChapters) {
  const std::string layout = Build(testing::ReadTestData("chapters.txt"));
  EXPECT_EQ(Hex(layout), Hex(testing::ReadTestData("chapters.plain")));
  // The titles "Ch1" 0D "Ch2" 00 take 8 bytes and the two positions take 6, so the head is 58
  // bytes; 18 bytes of content bring the size to 76.
  EXPECT_EQ(layout.size(), 76u);
  EXPECT_EQ(info_.written, 2);
  EXPECT_EQ(info_.left_out, 0);
  EXPECT_FALSE(info_.fallback);
}

TEST_F(KydLayoutTest, EmptyText) {
  const std::string layout = Build("");
  // Even an empty text gets one chapter with an empty title. The 00 ends the list at once, and the
  // position 28 = 40 is the content start, 48, minus 8.
  EXPECT_EQ(Hex(layout), Hex(kMagic + TitleField("book") + Bytes("01 24 00 00 00 28 00 00")));
  EXPECT_EQ(layout.size(), 48u);
}

// The content and chapters for texts that exercise the line rules.
struct ContentCase {
  const char* name;
  std::string text;
  std::string content;  // hex
  std::vector<std::pair<std::size_t, std::string>> chapters;  // offset, title
};

// Each case gives a text, the expected content as hex for Bytes, and the expected chapters as
// content offset and title. Lines are joined with 0D, and LF and CR LF end a line alike. A line
// starting with "$" is a chapter titled by the rest of the line. For example, "abc\n$$x" keeps one
// "$" and puts a chapter titled "$x" at offset 4, after "abc" and 0D.
const ContentCase kContentCases[] = {
    {"LeadingEmptyLinesVanish", "\n\r\n\nabc", "'abc'", {}},
    {"TrailingEmptyLinesLeaveCrs", "abc\n\n\n", "'abc' 0D 0D", {}},
    {"InnerEmptyLineLeavesCr", "abc\n\ndef", "'abc' 0D 0D 'def'", {}},
    {"CrLfAndLfAlike", "a\r\nb\nc", "'a' 0D 'b' 0D 'c'", {}},
    {"LoneCrStaysInLine", "a\rb\nc", "'a' 0D 'b' 0D 'c'", {}},
    {"OnlyOneCrDroppedBeforeLf", "a\r\r\nb", "'a' 0D 0D 'b'", {}},
    {"EndOfTextByteEndsInput", std::string("abc\x1A" "def\n"), "'abc'", {}},
    {"LeadingDollarLineLeavesNoTrace", "$\nabc", "'abc'", {}},
    {"DollarOnlyLineIsEmptyLine", "abc\n$\ndef", "'abc' 0D 0D 'def'", {}},
    {"DoubleDollarKeepsOne", "abc\n$$x", "'abc' 0D '$x'", {{4, "$x"}}},
    {"FirstLineChapter", "$One\nbody", "'One' 0D 'body'", {{0, "One"}}},
    {"ChapterTitleConverted", "x\n$[[[[5]]]]\x81\xC8", "'x' 0D 5B AD B3 5D F8 A3", {{2, Bytes("5B AD B3 5D F8 A3")}}},
    {"DollarInsideLineIsText", "a$b", "'a$b'", {}},
    {"NulKept", std::string("a\0b", 3), "'a' 00 'b'", {}},
    // Bytes that a quick bracket test of the copy cannot tell from brackets.
    {"BracketLookalikes", "YYYY____YYYY____YYYY[[[\nx", "'YYYY____YYYY____YYYY[[[' 0D 'x'", {}},
};

// Returns each chapter of `book` as its offset and title.
std::vector<std::pair<std::size_t, std::string>> ChaptersOf(const KydContent& book) {
  std::vector<std::pair<std::size_t, std::string>> chapters;
  for (const ChapterSpan& span : book.chapters) {
    chapters.emplace_back(span.offset, std::string(book.content().substr(span.offset, span.length)));
  }
  return chapters;
}

class ConvertTextTest : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ConvertTextTest, BuildsContentAndChapters) {
  const RareCharMap map;
  KydContent book;
  // Given no line list, ConvertText finds chapters by their "$" lines.
  ConvertText(GetParam().text, map, &book);
  EXPECT_EQ(Hex(book.content()), Hex(Bytes(GetParam().content)));
  EXPECT_EQ(ChaptersOf(book), GetParam().chapters);
}

// The name field becomes each instance's test name, so a failure names its case.
INSTANTIATE_TEST_SUITE_P(Cases, ConvertTextTest, ::testing::ValuesIn(kContentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Chapters at given heading lines instead of "$" lines.
struct HeadingCase {
  const char* name;
  std::string text;
  std::vector<std::size_t> lines;
  std::string content;  // hex
  std::vector<std::pair<std::size_t, std::string>> chapters;  // offset, title
};

const HeadingCase kHeadingCases[] = {
    {"LinesStayInTheContent", "intro\nCh1\ntext\nCh2", {1, 3}, "'intro' 0D 'Ch1' 0D 'text' 0D 'Ch2'",
     {{6, "Ch1"}, {15, "Ch2"}}},
    // The chapter begins at its title: indents stay with the text before.
    {"TitlesTrimmed", "a\n\xA1\xA1 Ch1\t\r\nb", {1}, "'a' 0D A1 A1 20 'Ch1' 09 0D 'b'", {{5, "Ch1"}}},
    {"DollarIsAnOrdinaryByte", "$a\n$b", {1}, "'$a' 0D '$b'", {{3, "$b"}}},
    {"BlankHeadingMakesNoChapter", "a\n  \nb", {1}, "'a' 0D 20 20 0D 'b'", {}},
    {"EmptyListMakesNone", "$a\nb", {}, "'$a' 0D 'b'", {}},
    {"NumbersPastTheEndIgnored", "a\nb", {1, 7}, "'a' 0D 'b'", {{2, "b"}}},
    // Line numbers count every line, the vanishing leading empty ones too.
    {"LeadingEmptyLinesCount", "\n\nCh1\nx", {2}, "'Ch1' 0D 'x'", {{0, "Ch1"}}},
    {"TitleConverted", "x\n[[[[5]]]]\x81\xC8", {1}, "'x' 0D 5B AD B3 5D F8 A3", {{2, Bytes("5B AD B3 5D F8 A3")}}},
};

class HeadingLinesTest : public ::testing::TestWithParam<HeadingCase> {};

TEST_P(HeadingLinesTest, ChaptersAtTheLines) {
  const RareCharMap map;
  KydContent book;
  // Passing the line list makes the listed lines the chapters, instead of the "$" lines.
  ConvertText(GetParam().text, map, &book, 0, &GetParam().lines);
  EXPECT_EQ(Hex(book.content()), Hex(Bytes(GetParam().content)));
  EXPECT_EQ(ChaptersOf(book), GetParam().chapters);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadingLinesTest, ::testing::ValuesIn(kHeadingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KydLayoutTest, HeadingLinesWithoutAnyFallBackToTheFirstLine) {
  const std::vector<std::size_t> none;
  // An empty list still selects heading mode, so no chapter is found. The first line "$a", its "$"
  // included, becomes the fallback title, and its position 2A = 42 is the content start, 50, minus
  // 8.
  const std::string layout = BuildPlainLayout("$a\r\nb", "book", map_, &info_, &none);
  EXPECT_EQ(Hex(layout), Hex(kMagic + TitleField("book") + Bytes("01 24 00 00 '$a' 00 2A 00 00 '$a' 0D 'b'")));
  EXPECT_TRUE(info_.fallback);
}

TEST_F(KydLayoutTest, SingleLineIsItsOwnTitle) {
  const std::string layout = Build("only line");
  // With one line the fallback title repeats the whole content. The head is 44 + 9 + 1 + 3 = 57
  // bytes, and 57 − 8 = 49 = 31.
  EXPECT_EQ(Hex(layout), Hex(kMagic + TitleField("book") + Bytes("01 24 00 00 'only line' 00 31 00 00 'only line'")));
}

TEST_F(KydLayoutTest, FortyByteTitleFillsTheFieldWithoutZero) {
  const std::string title = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
  ASSERT_EQ(title.size(), 40u);
  const std::string layout = Build("x", title);
  // The 40-byte title is cut to exactly 32 bytes with no zero after it, and the count byte still
  // sits at 40.
  EXPECT_EQ(layout.substr(8, 32), title.substr(0, 32));
  EXPECT_EQ(layout[40], '\x01');
}

// A title longer than the field ends after its last whole GBK character,
// zero padded; a title that fits stays as it is.
TEST_F(KydLayoutTest, LongTitleEndsOnAWholeCharacter) {
  const std::string a = "\xB0\xA1";  // one two-byte character
  std::string sixteen, seventeen;
  for (int i = 0; i < 16; ++i) sixteen += a;
  seventeen = sixteen + a;
  // Each row is a title and the field expected before zero padding. In the last row, 80 is kept as
  // a one-byte character: 30 "a" plus 80 make 31 bytes, and the two-byte character after it would
  // make 33, so it is dropped.
  const struct {
    std::string title, field;
  } cases[] = {
      {std::string(31, 'a') + a, std::string(31, 'a')},         // 33 bytes
      {seventeen, sixteen},                                     // 34 bytes
      {sixteen + "a", sixteen},                                 // 33 bytes, ends on "a"
      {std::string(31, 'a') + "\xB0", std::string(31, 'a') + "\xB0"},  // 32 bytes: unchanged
      {std::string(30, 'a') + "\x80" + a, std::string(30, 'a') + "\x80"},
  };
  for (const auto& c : cases) {
    const std::string layout = Build("x", c.title);
    // The title goes into the failure message as hex, because its bytes are not printable.
    EXPECT_EQ(Hex(layout.substr(8, 32)), Hex(TitleField(c.field))) << Hex(c.title);
  }
}

TEST_F(KydLayoutTest, DelimiterBytesInTitlesBecomeSpaces) {
  // A lone CR and a NUL stay in the content but must not split the list.
  const std::string text = std::string("intro\n$a\rb\n$c\0d", 15);
  const std::string layout = Build(text);
  // In the list the 0D of "a\rb" and the 00 of "c\0d" are written as 20, so the only separator is
  // between the titles and the only 00 ends the list.
  EXPECT_EQ(Hex(layout.substr(40, 12)), Hex(Bytes("02 24 00 00 'a b' 0D 'c d' 00")));
  EXPECT_NE(layout.find(std::string("a\rb", 3)), std::string::npos);
  KydLayout parsed;
  ASSERT_TRUE(ParseKydLayout(layout, &parsed).ok());
  ASSERT_EQ(parsed.chapters.size(), 2u);
  // Reading the layout back gives offsets 6 and 10: "intro" and 0D come first, then "a" 0D "b" 0D.
  EXPECT_EQ(parsed.chapters[0].offset, 6u);
  EXPECT_EQ(parsed.chapters[1].offset, 10u);
}

TEST_F(KydLayoutTest, FallbackTitleWithNul) {
  const std::string layout = Build(std::string("a\0b\nc", 5));
  // The fallback title taken from the first line "a\0b" gets the same treatment, so the list reads
  // "a b" 00.
  EXPECT_EQ(Hex(layout.substr(40, 8)), Hex(Bytes("01 24 00 00 'a b' 00")));
}

// Chapters "$c0" to "$c{n-1}", one per line.
std::string ChapterLines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "$c" + std::to_string(i) + "\n";
  return text;
}

TEST_F(KydLayoutTest, TwoHundredFiftyFiveChaptersFit) {
  const std::string layout = Build(ChapterLines(255));
  EXPECT_EQ(info_.written, 255);
  EXPECT_EQ(info_.left_out, 0);
  // 255 is the most one count byte can hold, and all 255 chapters are written.
  EXPECT_EQ(static_cast<unsigned char>(layout[40]), 255);
}

TEST_F(KydLayoutTest, ChaptersBeyond255AreLeftOutButTheirTextStays) {
  const std::string layout = Build(ChapterLines(300));
  EXPECT_EQ(info_.written, 255);
  // Only the first 255 chapters get table entries. The other 45 are counted in left_out, and their
  // text, "c299" included, stays in the content.
  EXPECT_EQ(info_.left_out, 45);
  KydLayout parsed;
  ASSERT_TRUE(ParseKydLayout(layout, &parsed).ok());
  ASSERT_EQ(parsed.chapters.size(), 255u);
  EXPECT_EQ(parsed.chapters.back().title, "c254");
  const std::string_view content = std::string_view(layout).substr(parsed.content_start);
  EXPECT_EQ(content.substr(parsed.chapters.back().offset, 4), "c254");
  EXPECT_NE(content.find("c299"), std::string_view::npos);
}

// "$A", a filler line, "$B": B's content offset is filler + 3, and with two
// one-byte titles its position is that offset + 46.
std::string TwoChaptersAround(std::size_t filler) { return "$A\n" + std::string(filler, 'x') + "\n$B"; }

TEST_F(KydLayoutTest, ChapterAtTheLastThreeBytePositionIsKept) {
  // 0xFFFFFF − 46 − 3 puts B's position at exactly FF FF FF, the largest value three bytes hold. A
  // sits at 2E = 46, which is offset 0 plus 46.
  const std::size_t filler = 0xFFFFFF - 46 - 3;
  const std::string layout = Build(TwoChaptersAround(filler));
  EXPECT_EQ(info_.written, 2);
  EXPECT_EQ(info_.left_out, 0);
  EXPECT_EQ(Hex(layout.substr(40, 14)), Hex(Bytes("02 24 00 00 'A' 0D 'B' 00 2E 00 00 FF FF FF")));
}

TEST_F(KydLayoutTest, ChapterPastThreeBytePositionsIsLeftOut) {
  // One more filler byte pushes B's position to 0x1000000, which does not fit in three bytes, so B
  // is left out.
  const std::size_t filler = 0xFFFFFF - 46 - 3 + 1;
  const std::string layout = Build(TwoChaptersAround(filler));
  EXPECT_EQ(info_.written, 1);
  EXPECT_EQ(info_.left_out, 1);
  EXPECT_EQ(Hex(layout.substr(40, 9)), Hex(Bytes("01 24 00 00 'A' 00 29 00 00")));
  KydLayout parsed;
  ASSERT_TRUE(ParseKydLayout(layout, &parsed).ok());
  // The content still holds both chapters' text: "A", 0D, the filler, 0D and "B" make filler + 4
  // bytes.
  EXPECT_EQ(layout.size() - parsed.content_start, filler + 4);
}

TEST_F(KydLayoutTest, NoChapterFitsFallsBackToTheFirstLine) {
  // B's offset lies past 0xFFFFFF, so no "$" chapter fits. The first line stands in at offset 0,
  // and its stored position is expected to be FF FF FF.
  const std::string text = std::string(0x1000000, 'x') + "\n$B";
  const std::string layout = Build(text);
  EXPECT_EQ(info_.written, 1);
  EXPECT_EQ(info_.left_out, 1);
  EXPECT_TRUE(info_.fallback);
  KydLayout parsed;
  ASSERT_TRUE(ParseKydLayout(layout, &parsed).ok());
  ASSERT_EQ(parsed.chapters.size(), 1u);
  EXPECT_EQ(parsed.chapters[0].position, 0xFFFFFFu);
  EXPECT_EQ(parsed.chapters[0].offset, 0u);
}

TEST_F(KydLayoutTest, TableEntriesMayBeTitledApartFromTheContent) {
  const std::string content = "rest\rCh2\rtext";
  const KydTableEntry entries[] = {{0, "Ch1 (cont.)"}, {5, "Ch2"}};
  // EncodeTableHead takes entries that carry their own titles, so a table entry can name text that
  // is not in the content, such as "Ch1 (cont.)". The content is appended unchanged after the
  // returned head.
  const std::string layout = EncodeTableHead(entries, content, "book", &info_) + content;
  EXPECT_EQ(info_.written, 2);
  EXPECT_FALSE(info_.fallback);
  KydLayout parsed;
  ASSERT_TRUE(ParseKydLayout(layout, &parsed).ok());
  ASSERT_EQ(parsed.chapters.size(), 2u);
  EXPECT_EQ(parsed.chapters[0].title, "Ch1 (cont.)");
  EXPECT_EQ(parsed.chapters[0].offset, 0u);
  EXPECT_EQ(parsed.chapters[1].title, "Ch2");
  EXPECT_EQ(parsed.chapters[1].offset, 5u);
  EXPECT_EQ(layout.substr(parsed.content_start), content);
}

}  // namespace
}  // namespace vellumtide
