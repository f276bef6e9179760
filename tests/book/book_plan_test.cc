/*
 * Tests PlanBooks, which splits a measured novel into .kyd books under a KB cap with at most 255
 * chapters each. The fixture measures text with "$" chapter headings, plans it and summarizes each
 * book as "first-last/entries". ExpectSound then checks that the books follow one another from the
 * start and cover the text. It also checks that each stays below the cap and matches the size
 * BuiltBytes gives. The parameterized cases cover the cap's edges, the chapter limit, prefaces,
 * oversized chapters and lines, and refused input.
 */
#include "book/book_plan.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kyd/rare_chars.h"
#include "tests/book/book_test_support.h"

namespace vellumtide {
namespace {

using testing::BookText;
using testing::BuiltBytes;
using testing::Chapters;
using testing::GbkLine;
using testing::kNovelName;

class BookPlanTest : public ::testing::Test {
 protected:
  // Plans `text`, whose chapters are "$" lines, into books of `kb` KB.
  Status Plan(std::string text, std::int32_t kb) {
    text_ = std::move(text);
    novel_ = NovelLines::Measure(text_, ChapterMarks::kDollar, map_);
    return PlanBooks(novel_, novel_.dollar_headings(), kNovelName, BookOptions{kb}, &plan_);
  }

  // Returns each book as "first-last/entries".
  std::vector<std::string> Summary() const {
    std::vector<std::string> books;
    for (const PlannedBook& book : plan_.books) {
      books.push_back(std::to_string(book.first_chapter) + "-" + std::to_string(book.last_chapter) + "/" +
                      std::to_string(book.chapters.size()));
    }
    return books;
  }

  // Checks what every plan must be: books one after another from the start
  // of the text, together all of it (blank lines at the very end aside);
  // each below the cap and exactly as large as the kyd layer makes it.
  void ExpectSound(std::int32_t kb) const {
    ASSERT_FALSE(plan_.books.empty());
    EXPECT_EQ(plan_.books.front().begin, (TextPlace{0, 0}));
    std::string joined;
    for (std::size_t k = 0; k < plan_.books.size(); ++k) {
      const PlannedBook& book = plan_.books[k];
      SCOPED_TRACE("book " + std::to_string(k + 1));
      if (k > 0) {
        EXPECT_EQ(book.begin, plan_.books[k - 1].end);
      }
      // The cap is strict: a book of exactly kb * 1024 bytes is too big, as ExactlyAtTheCap shows.
      EXPECT_LT(book.file_bytes, static_cast<std::uint64_t>(kb) * 1024);
      EXPECT_EQ(book.file_bytes, BuiltBytes(novel_, book));
      EXPECT_LE(book.chapters.size(), 255u);
      joined += BookText(novel_, book);
    }
    ASSERT_LE(joined.size(), novel_.text().size());
    EXPECT_EQ(joined, novel_.text().substr(0, joined.size()));
    // Only CRs and LFs may be left after the joined books; trailing blank lines need not be placed
    // in any book.
    EXPECT_EQ(novel_.text().substr(joined.size()).find_first_not_of("\r\n"), std::string::npos);
  }

  // Returns the size the book would have with the next line of the text.
  std::uint64_t BytesWithNextLine(std::size_t k) const {
    PlannedBook longer = plan_.books[k];
    // Moving the end to offset 0 of the next line takes in the rest of the end line. A book ending
    // on a line boundary thus gains one whole line.
    longer.end = {longer.end.line + 1, 0};
    return BuiltBytes(novel_, longer);
  }

  const RareCharMap map_;
  std::string text_;
  NovelLines novel_;
  BookPlan plan_;
};

// Returns two chapters padded so that, as one book, their .kyd file is
// `bytes` long.
std::string TwoChaptersOf(std::uint64_t bytes) {
  const RareCharMap map;
  const auto text = [](std::size_t pad) { return "$A\n" + GbkLine(100) + "\n$B\ny" + std::string(pad, 'y'); };
  const std::string unpadded = text(0);
  const NovelLines novel = NovelLines::Measure(unpadded, ChapterMarks::kDollar, map);
  BookPlan plan;
  PlanBooks(novel, novel.dollar_headings(), kNovelName, {}, &plan);
  // Pads the last line by the requested size minus the unpadded book's size. With 1023 or 1024,
  // this puts the two-chapter book just under or exactly at a 1 KB cap.
  return text(bytes - plan.books[0].file_bytes);
}

// Returns `count` lines of `width` bytes of GBK text.
std::string Lines(int count, std::size_t width) {
  std::string text;
  for (int i = 0; i < count; ++i) text += GbkLine(width) + "\n";
  return text;
}

struct PlanCase {
  const char* name;
  std::function<std::string()> text;
  std::int32_t kb;
  std::vector<std::string> books;  // Summary()
};

// "0-0/0" is a book with no chapters. An empty novel still yields one such book, and text without
// headings is cut into chapterless books.
const PlanCase kPlanCases[] = {
    {"FitsInOne", [] { return Chapters(3, 2, 40); }, kMaxBookKb, {"1-3/3"}},
    {"EmptyNovel", [] { return std::string(); }, kMaxBookKb, {"0-0/0"}},
    {"OneByteUnderTheCap", [] { return TwoChaptersOf(1023); }, 1, {"1-2/2"}},
    {"ExactlyAtTheCap", [] { return TwoChaptersOf(1024); }, 1, {"1-1/1", "2-2/1"}},
    {"Chapters255", [] { return Chapters(255, 1, 10); }, kMaxBookKb, {"1-255/255"}},
    {"Chapters256", [] { return Chapters(256, 1, 10); }, kMaxBookKb, {"1-255/255", "256-256/1"}},
    {"Chapters600", [] { return Chapters(600, 0, 0); }, kMaxBookKb, {"1-255/255", "256-510/255", "511-600/90"}},
    {"PrefaceGoesIntoBookOne", [] { return "preface\n\n" + Chapters(2, 1, 20); }, kMaxBookKb, {"1-2/2"}},
    {"PrefaceAloneFillsBooks", [] { return std::string(12, 'p') + "\n" + Chapters(300, 0, 0); }, kMaxBookKb,
     {"1-255/255", "256-300/45"}},
    // Chapter 2 takes 3 KB: its start and three continuations, the last of
    // which chapter 3 joins.
    {"ChapterLargerThanTheCap", [] { return Chapters(1, 1, 50) + Chapters(1, 30, 100, 2) + Chapters(1, 1, 50, 3); },
     1, {"1-1/1", "2-2/1", "2-2/1", "2-2/1", "2-3/2"}},
    {"NoChapters", [] { return Lines(40, 100); }, 1, {"0-0/0", "0-0/0", "0-0/0", "0-0/0", "0-0/0"}},
    {"BlankLinesAtTheEnd", [] { return Chapters(2, 1, 500) + "\n\n\n"; }, 1, {"1-1/1", "2-2/1"}},
};

class BookPlanCaseTest : public BookPlanTest, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(BookPlanCaseTest, Books) {
  const PlanCase& c = GetParam();
  const Status status = Plan(c.text(), c.kb);
  ASSERT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(Summary(), c.books);
  ExpectSound(c.kb);
}

INSTANTIATE_TEST_SUITE_P(Cases, BookPlanCaseTest, ::testing::ValuesIn(kPlanCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A chapter cut across books keeps its number. Only its first piece has the plain title. Each
// later piece carries the GBK continuation mark and starts on a line boundary here, because these
// lines are short.
TEST_F(BookPlanTest, ContinuationIsTitledLikeItsChapterWithTheMark) {
  ASSERT_TRUE(Plan(Chapters(1, 1, 50) + Chapters(1, 30, 100, 2), 1).ok());
  ASSERT_GE(plan_.books.size(), 3u);
  EXPECT_EQ(plan_.books[1].chapters.front().title, "Chapter 2");
  EXPECT_FALSE(plan_.books[1].chapters.front().continuation);
  for (std::size_t k = 2; k < plan_.books.size(); ++k) {
    ASSERT_EQ(plan_.books[k].chapters.size(), 1u);
    EXPECT_EQ(plan_.books[k].chapters[0].title, "Chapter 2\xA3\xA8\xD0\xF8\xA3\xA9");  // （续）
    EXPECT_TRUE(plan_.books[k].chapters[0].continuation);
    EXPECT_EQ(plan_.books[k].chapters[0].number, 2);
    EXPECT_EQ(plan_.books[k].begin.offset, 0u);  // cut at a line boundary
  }
  ExpectSound(1);
}

TEST_F(BookPlanTest, BooksAreFilledUpToTheCap) {
  ASSERT_TRUE(Plan(Lines(40, 100) + Chapters(1, 30, 100), 1).ok());
  for (std::size_t k = 0; k + 1 < plan_.books.size(); ++k) {
    SCOPED_TRACE("book " + std::to_string(k + 1));
    // A following chapterless or continuation book marks a cut made for size. One more line must
    // then reach the cap, which shows that the book was filled.
    if (plan_.books[k + 1].chapters.empty() || plan_.books[k + 1].chapters[0].continuation) {
      EXPECT_GE(BytesWithNextLine(k), 1024u);
    }
  }
}

TEST_F(BookPlanTest, LineLargerThanABookIsCutBetweenCharacters) {
  // One line of 2-byte characters, with a "x" at odd places so that a cut
  // by bytes alone would split a character.
  std::string line;
  // Every seventh character has an ASCII "x" before it, so two-byte characters sit at both even
  // and odd offsets.
  for (int i = 0; i < 700; ++i) line += i % 7 == 0 ? "x\xD6\xD0" : "\xD6\xD0";
  ASSERT_TRUE(Plan("$One\n" + line + "\n$Two\nend\n", 1).ok());
  ExpectSound(1);
  ASSERT_GE(plan_.books.size(), 3u);
  for (const PlannedBook& book : plan_.books) {
    if (book.begin.offset == 0) continue;
    const std::string_view before = novel_.line(book.begin.line).substr(0, book.begin.offset);
    std::size_t i = 0;
    while (i < before.size()) i += static_cast<unsigned char>(before[i]) > 0x80 ? 2 : 1;
    EXPECT_EQ(i, before.size()) << "cut inside a character at " << book.begin.offset;
  }
}

// A book beginning with "$" in the middle of a line would read as a new chapter heading. So no cut
// may leave "$" as a book's first byte.
TEST_F(BookPlanTest, DollarAfterACutWouldMakeAChapterSoItIsNotCutThere) {
  std::string line;
  for (int i = 0; i < 1000; ++i) line += "ab$";
  ASSERT_TRUE(Plan("$A\n" + line + "\n", 1).ok());
  ExpectSound(1);
  ASSERT_GE(plan_.books.size(), 3u);
  for (const PlannedBook& book : plan_.books) {
    if (book.begin.offset == 0) continue;
    EXPECT_NE(BookText(novel_, book).front(), '$') << "a book begins with a $ inside line " << book.begin.line;
  }
}

struct RefusalCase {
  const char* name;
  std::string text;
  std::int32_t kb;
};

// Refused inputs are 0 KB, one above kMaxBookKb, and a heading longer than a 1 KB book. Each gives
// kInvalidArgument and an empty plan.
const RefusalCase kRefusalCases[] = {
    {"SizeZero", "abc", 0},
    {"SizeAboveTheCap", "abc", kMaxBookKb + 1},
    {"HeadingLargerThanABook", "$" + std::string(1100, 'h') + "\nbody", 1},
};

class BookPlanRefusalTest : public BookPlanTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BookPlanRefusalTest, Refused) {
  const Status status = Plan(GetParam().text, GetParam().kb);
  EXPECT_EQ(status.code(), StatusCode::kInvalidArgument);
  EXPECT_TRUE(plan_.books.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BookPlanRefusalTest, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Names and titles follow the final book count. Four books get two-digit numbers and "(04/04)",
// while one book gets the bare name and title.
TEST_F(BookPlanTest, NamesAndTitlesFollowTheCount) {
  ASSERT_TRUE(Plan(Chapters(1, 30, 100), 1).ok());
  ASSERT_EQ(plan_.books.size(), 4u);
  EXPECT_EQ(plan_.books[0].file_name, std::string(kNovelName) + "01.kyd");
  EXPECT_EQ(plan_.books[3].title, std::string(testing::kNovelNameGbk) + "(04/04)");
  ASSERT_TRUE(Plan(Chapters(1, 3, 100), 1).ok());
  ASSERT_EQ(plan_.books.size(), 1u);
  EXPECT_EQ(plan_.books[0].file_name, std::string(kNovelName) + ".kyd");
  EXPECT_EQ(plan_.books[0].title, testing::kNovelNameGbk);
}

}  // namespace
}  // namespace vellumtide
