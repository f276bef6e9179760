/*
 * Checks the book naming rules. BookFileName numbers the file names, and BookTitle builds the
 * stored title within a 32-byte cap. HasBookFileName and TitleNamesNovel recognize the names and
 * titles of one novel, including those written with another book count.
 */
#include "book/book_names.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/book/book_test_support.h"

namespace vellumtide {
namespace {

using testing::kNovelName;
using testing::kNovelNameGbk;

const std::string kName(kNovelName);
const std::string kGbk(kNovelNameGbk);

struct FileNameCase {
  std::string novel;
  std::size_t k;
  std::size_t count;
  std::string file_name;
};

// A single book gets no number. Otherwise k is zero-padded to at least two digits and to the width
// of count, so 7 of 100 gives 007. A name ending in a digit gets a "-" before the number.
const FileNameCase kFileNameCases[] = {
    {kName, 1, 1, kName + ".kyd"},
    {kName, 3, 9, kName + "03.kyd"},
    {kName, 2, 2, kName + "02.kyd"},
    {kName, 3, 12, kName + "03.kyd"},
    {kName, 12, 12, kName + "12.kyd"},
    {kName, 7, 100, kName + "007.kyd"},
    {"\xE4\xB8\x89\xE4\xBD\x93" "2", 3, 12, "\xE4\xB8\x89\xE4\xBD\x93" "2-03.kyd"},  // 三体2
    {"my.novel", 1, 2, "my.novel01.kyd"},
    {"a novel", 2, 2, "a novel02.kyd"},
    {"", 1, 2, "01.kyd"},
};

TEST(BookNamesTest, FileNames) {
  for (const FileNameCase& c : kFileNameCases) {
    EXPECT_EQ(BookFileName(c.novel, c.k, c.count), c.file_name) << c.novel << " " << c.k << "/" << c.count;
    EXPECT_TRUE(HasBookFileName(c.file_name, c.novel)) << c.file_name;
  }
}

// Padding to the count's width makes byte order match book order, checked here for 1 to 120.
TEST(BookNamesTest, NumberedNamesSortInBookOrder) {
  std::string previous;
  for (std::size_t k = 1; k <= 120; ++k) {
    const std::string name = BookFileName(kName, k, 120);
    EXPECT_LT(previous, name);
    previous = name;
  }
}

// Checks, for every count up to 120, that a sequel whose name adds a digit never yields a file
// name the novel itself could have.
TEST(BookNamesTest, NovelAndSequelNeverShareABookName) {
  const std::string sequel = kName + "2";
  std::set<std::string> names;
  for (std::size_t count = 1; count <= 120; ++count) {
    for (std::size_t k = 1; k <= count; ++k) names.insert(BookFileName(kName, k, count));
  }
  for (std::size_t count = 1; count <= 120; ++count) {
    for (std::size_t k = 1; k <= count; ++k) {
      EXPECT_EQ(names.count(BookFileName(sequel, k, count)), 0u) << BookFileName(sequel, k, count);
    }
  }
}

struct TitleCase {
  const char* name;
  std::string novel;
  std::size_t k;
  std::size_t count;
  std::string title;  // GBK
};

// 20 characters: 40 bytes in GBK.
const std::string kLongUtf8 = [] {
  std::string s;
  for (int i = 0; i < 20; ++i) s += "\xE4\xB8\xAD";  // 中
  return s;
}();
// Returns n copies of the two-byte sequence the title cases expect for kLongUtf8's character.
std::string Zhong(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\xD6\xD0";
  return s;
}

// Titles are capped at 32 bytes. The long name alone keeps 16 two-byte characters. With a leading
// "x", there are 1 + 24 + 7 = 32 bytes, still 12 characters.
const TitleCase kTitleCases[] = {
    {"OneBookIsTheName", kName, 1, 1, kGbk},
    {"SeveralSayWhichOfHowMany", kName, 3, 12, kGbk + "(03/12)"},
    {"FewBooksPadBothNumbers", kName, 3, 5, kGbk + "(03/05)"},
    {"LongNameAloneCutAtACharacter", kLongUtf8, 1, 1, Zhong(16)},
    // 32 - 7 bytes of "(03/12)" leave 25: twelve characters, not twelve
    // and a half.
    {"LongNameLeavesRoomForTheNumber", kLongUtf8, 3, 12, Zhong(12) + "(03/12)"},
    {"OddLengthNameCutAtACharacter", "x" + kLongUtf8, 3, 12, "x" + Zhong(12) + "(03/12)"},
    {"CharactersGbkLacksBecomeQuestionMarks", "\xF0\x9F\x98\x80" "a", 1, 1, "?a"},
};

class BookTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(BookTitleTest, Title) {
  const TitleCase& c = GetParam();
  const std::string title = BookTitle(c.novel, c.k, c.count);
  EXPECT_EQ(title, c.title);
  EXPECT_LE(title.size(), 32u);
  EXPECT_TRUE(TitleNamesNovel(title, c.novel));
}

INSTANTIATE_TEST_SUITE_P(Cases, BookTitleTest, ::testing::ValuesIn(kTitleCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct OwnershipCase {
  const char* name;
  std::string title;  // as stored
  bool names_novel;   // of the novel kName
};

// A title is accepted if it is the novel's title alone or followed by "(digits/digits)" with any
// padding. A different name, extra characters after the name, empty brackets, a number without a
// slash, or an empty title are refused.
const OwnershipCase kOwnershipCases[] = {
    {"OneBook", kGbk, true},
    {"BookOfAnEarlierRun", kGbk + "(13/13)", true},
    {"BookOfAnEarlierRunWithOtherPadding", kGbk + "(007/120)", true},
    {"OtherNovel", "\xC8\xFD\xCC\xE5(01/12)", false},  // 三体
    {"NovelWhoseNameStartsAlike", kGbk + "2", false},
    {"NovelWhoseNameStartsAlikeNumbered", kGbk + "2(01/03)", false},
    {"NameWithoutNumber", kGbk + "()", false},
    {"NumberWithoutSlash", kGbk + "(13)", false},
    {"Empty", "", false},
};

class TitleOwnershipTest : public ::testing::TestWithParam<OwnershipCase> {};

TEST_P(TitleOwnershipTest, NamesNovel) {
  EXPECT_EQ(TitleNamesNovel(GetParam().title, kName), GetParam().names_novel);
}

INSTANTIATE_TEST_SUITE_P(Cases, TitleOwnershipTest, ::testing::ValuesIn(kOwnershipCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BookNamesTest, TitleOfAPlainConversionNamesTheNovel) {
  // Converting NAME.txt on its own stores the name's first 32 bytes, even
  // when they end inside a character.
  EXPECT_TRUE(TitleNamesNovel(Zhong(16), kLongUtf8));
  // Cutting 1 + 32 bytes to 32 leaves the final character's first byte alone.
  EXPECT_TRUE(TitleNamesNovel(("x" + Zhong(16)).substr(0, 32), "x" + kLongUtf8));
}

struct FileNameMatchCase {
  std::string file_name;
  bool matches;
};

TEST(BookNamesTest, FileNamesOfOtherNovelsDoNotMatch) {
  const FileNameMatchCase cases[] = {
      {kName + ".kyd", true},        {kName + "13.kyd", true},        {kName + "0013.kyd", true},
      {kName + ".txt", false},       {kName + "13.kyd.bak", false},   {kName + "-13.kyd", false},
      {kName + "x13.kyd", false},    {"x" + kName + "13.kyd", false}, {kName + "13a.kyd", false},
      {kName + "\xE4\xB8\x80.kyd", false},
  };
  for (const FileNameMatchCase& c : cases) EXPECT_EQ(HasBookFileName(c.file_name, kName), c.matches) << c.file_name;
  // For a name ending in a digit, only the "-" form matches. The bare number after x2 is refused.
  EXPECT_TRUE(HasBookFileName("x2-13.kyd", "x2"));
  EXPECT_FALSE(HasBookFileName("x213.kyd", "x2"));
}

}  // namespace
}  // namespace vellumtide
