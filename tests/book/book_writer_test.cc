/*
 * Tests BookWriter against a plan from PlanBooks. Each written book must read back with its
 * planned title, chapters and exact byte size. The books joined with '\r' must equal ConvertText
 * of the whole novel. The fixture measures the text, plans it into books of a given KB size and
 * writes into a temporary folder. The writer's clock is fixed, so stored times can be compared.
 * Other tests check that a failed write leaves the folder unchanged and that a run removes only
 * stale books of the same novel while replacing books of the same names.
 */
#include "book/book_writer.h"

#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "book/book_folder.h"
#include "kyd/kyd_layout.h"
#include "kyd/kyd_reader.h"
#include "kyd/rare_chars.h"
#include "tests/book/book_test_support.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace vellumtide {
namespace {

using testing::Chapters;
using testing::kNovelName;
using testing::ReadFileOrDie;
using testing::TempDir;

const std::string kName(kNovelName);

// Returns the stored form of a .kyd file titled `title` (GBK).
std::string KydTitled(std::string_view title) {
  const RareCharMap map;
  // Gives a readable .kyd file with the given title, used to plant earlier books, or books of
  // other titles, in the folder.
  return ScrambleBytes(BuildPlainLayout("text", title, map), 1000000000);
}

class BookWriterTest : public ::testing::Test {
 protected:
  // Plans `text` into books of `kb` KB.
  void Plan(std::string text, std::int32_t kb) {
    text_ = std::move(text);
    // Measuring with kDollar finds the "$" heading lines that the plan then cuts at, into books
    // sized by `kb`.
    novel_ = NovelLines::Measure(text_, ChapterMarks::kDollar, map_);
    const Status status = PlanBooks(novel_, novel_.dollar_headings(), kName, BookOptions{kb}, &plan_);
    ASSERT_TRUE(status.ok()) << status.message();
  }
  BookWriteResult Write(const BookWriter::Progress& progress = nullptr) {
    return writer_.Write(novel_, plan_, dir_.path(), kName, progress);
  }
  // Returns every file in the folder with its bytes.
  std::map<std::string, std::string> Contents() const {
    std::map<std::string, std::string> files;
    for (const std::string& name : dir_.List()) {
      struct stat info;
      const std::string path = dir_.File(name);
      // A folder is recorded as "<folder>" instead of being read, so comparing two snapshots also
      // catches a folder made or removed where a book goes.
      files[name] = ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? "<folder>" : ReadFileOrDie(path);
    }
    return files;
  }

  // A novel of 6 books of 2 KB, the third chapter cut over three of them.
  static std::string SixBooks() {
    // Two chapters of 4 lines × 200 bytes, then chapter 3 of 30 lines × 150 bytes (about 4.5 KB
    // with newlines), then chapters 4 to 7. The long chapter 3 is the one that spreads over
    // several 2 KB books.
    return "preface\n" + Chapters(2, 4, 200) + Chapters(1, 30, 150, 3) + Chapters(4, 4, 200, 4);
  }

  const RareCharMap map_;
  // Every book stores time 1000000000, which the checks compare against file.time.
  BookWriter writer_{ScrambleClock::Fixed(1000000000)};
  TempDir dir_;
  std::string text_;
  NovelLines novel_;
  BookPlan plan_;
};

TEST_F(BookWriterTest, BooksReadBackAsPlannedAndHoldTheWholeText) {
  Plan(SixBooks(), 2);
  ASSERT_EQ(plan_.books.size(), 6u);
  const BookWriteResult result = Write();
  ASSERT_TRUE(result.ok()) << result.status.message();

  std::string joined;
  for (std::size_t k = 0; k < plan_.books.size(); ++k) {
    const PlannedBook& book = plan_.books[k];
    SCOPED_TRACE(book.file_name);
    EXPECT_EQ(result.written[k], dir_.File(book.file_name));
    // The file on disk must be exactly the size the plan predicted for it.
    EXPECT_EQ(ReadFileOrDie(result.written[k]).size(), book.file_bytes);
    KydFile file;
    const Status status = ReadKydFile(result.written[k], &file);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(file.time, 1000000000u);
    EXPECT_EQ(file.layout.title, book.title);
    // A book with no planned chapter still reads back with one chapter entry, hence the max with
    // 1.
    ASSERT_EQ(file.layout.chapters.size(), std::max<std::size_t>(book.chapters.size(), 1));
    for (std::size_t c = 0; c < book.chapters.size(); ++c) {
      EXPECT_EQ(file.layout.chapters[c].title, book.chapters[c].title);
    }
    // Joining with '\r' between books must rebuild the whole converted text, so every cut falls at
    // a break that conversion renders as '\r', with no byte lost or repeated.
    if (k > 0) joined += '\r';
    joined += file.content();
  }
  KydContent whole;
  ConvertText(text_, map_, &whole);
  EXPECT_EQ(joined, whole.content());
  // The fourth book opens inside chapter 3, so its first chapter entry is a continuation.
  EXPECT_TRUE(plan_.books[3].chapters.front().continuation);
}

TEST_F(BookWriterTest, HeadingLinesAreChaptersAndDollarsStayText) {
  // Headings as the text layer finds them: whole lines, titled without
  // their blanks; a "$" is then an ordinary byte.
  std::string text = "preface $1\n";
  std::vector<std::size_t> lines;
  for (int k = 1; k <= 12; ++k) {
    lines.push_back(static_cast<std::size_t>(k) * 6 - 5);
    text += "  Chapter " + std::to_string(k) + " \xA1\xA1\n";
    // Each text line starts with "$", which under kLines marks no chapter.
    for (int i = 0; i < 5; ++i) text += "$" + testing::GbkLine(150) + "\n";
  }
  text_ = text;
  novel_ = NovelLines::Measure(text_, ChapterMarks::kLines, map_);
  std::vector<PlanHeading> headings;
  for (std::size_t line : lines) headings.push_back({line, novel_.HeadingTitle(line)});
  // HeadingTitle drops the leading blanks and the trailing blank and two-byte pair, leaving only
  // "Chapter 3".
  EXPECT_EQ(headings[2].title, "Chapter 3");
  ASSERT_TRUE(PlanBooks(novel_, headings, kName, BookOptions{2}, &plan_).ok());
  ASSERT_GT(plan_.books.size(), 3u);
  const BookWriteResult result = Write();
  ASSERT_TRUE(result.ok()) << result.status.message();

  std::string joined;
  std::vector<std::string> titles;
  for (std::size_t k = 0; k < plan_.books.size(); ++k) {
    KydFile file;
    ASSERT_TRUE(ReadKydFile(result.written[k], &file).ok());
    EXPECT_EQ(ReadFileOrDie(result.written[k]).size(), plan_.books[k].file_bytes);
    for (const KydChapter& chapter : file.layout.chapters) titles.push_back(chapter.title);
    if (k > 0) joined += '\r';
    joined += file.content();
  }
  KydContent whole;
  // The heading lines are passed so the whole-text conversion cuts chapters at the same lines as
  // the books.
  ConvertText(text_, map_, &whole, 0, &lines);
  EXPECT_EQ(joined, whole.content());
  EXPECT_EQ(titles.front(), "Chapter 1");
  EXPECT_EQ(titles.back(), "Chapter 12");
}

TEST_F(BookWriterTest, WritesOnlyTheBooks) {
  Plan(SixBooks(), 2);
  dir_.Write("novel.txt", text_);
  ASSERT_TRUE(Write().ok());
  std::vector<std::string> expected{"novel.txt"};
  for (const PlannedBook& book : plan_.books) expected.push_back(book.file_name);
  // List is compared with a sorted vector, so it is expected in sorted order: the novel text kept
  // and nothing but the planned books added.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir_.List(), expected);
}

// Ways for book 3 of 5 to fail, each leaving the folder as it was.
enum class Fault { kFolderWhereBookThreeGoes, kDiskFullAtBookThree, kCancelAtBookThree };

class BookWriterFaultTest : public BookWriterTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(BookWriterFaultTest, FailureLeavesTheFolderAsItWas) {
  // Books growing to the third, which the disk has no room for.
  Plan(Chapters(2, 6, 200) + Chapters(1, 30, 150, 3), 2);
  ASSERT_EQ(plan_.books.size(), 5u);
  // Book 3 must be larger than books 1 and 2, so a size limit just below it lets those two be
  // written and stops at the third.
  ASSERT_GT(plan_.books[2].file_bytes, std::max(plan_.books[0].file_bytes, plan_.books[1].file_bytes));
  // An earlier book 1 and a stale book 9 of the same novel, and a file of
  // someone else's.
  dir_.Write(plan_.books[0].file_name, KydTitled("old"));
  dir_.Write(kName + "9.kyd", KydTitled("\xBD\xA3\xC0\xB4(9/9)"));
  dir_.Write("notes.txt", "mine");
  BookWriter::Progress progress;
  std::unique_ptr<testing::FileSizeLimit> limit;
  switch (GetParam()) {
    case Fault::kFolderWhereBookThreeGoes:
      // A folder already at book 3's path makes writing that book fail on that path.
      ASSERT_EQ(::mkdir(dir_.File(plan_.books[2].file_name).c_str(), 0755), 0);
      break;
    case Fault::kDiskFullAtBookThree:
      // Caps file size one byte short of book 3. The two smaller books fit, and book 3 cannot be
      // written in full.
      limit = std::make_unique<testing::FileSizeLimit>(plan_.books[2].file_bytes - 1);
      break;
    case Fault::kCancelAtBookThree:
      // Called with (done, total). Returning false once done reaches 3 cancels the run at the
      // third book.
      progress = [](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 5u);
        return done < 3;
      };
      break;
  }
  // The snapshot is taken after the fault is set up, so the folder made for the first case is part
  // of it.
  const std::map<std::string, std::string> before = Contents();

  const BookWriteResult result = Write(progress);
  // The limit is dropped right after the write, so later steps run without it.
  limit.reset();
  EXPECT_FALSE(result.ok());
  if (GetParam() == Fault::kCancelAtBookThree) {
    EXPECT_TRUE(result.cancelled);
  } else {
    EXPECT_EQ(result.status.path(), dir_.File(plan_.books[2].file_name));
  }
  // Beyond the unchanged folder, nothing is reported written or removed, not even the book 1 that
  // was overwritten along the way.
  EXPECT_TRUE(result.written.empty());
  EXPECT_TRUE(result.removed.empty());
  EXPECT_EQ(Contents(), before);
}

INSTANTIATE_TEST_SUITE_P(Faults, BookWriterFaultTest,
                         ::testing::Values(Fault::kFolderWhereBookThreeGoes, Fault::kDiskFullAtBookThree,
                                           Fault::kCancelAtBookThree),
                         [](const auto& info) {
                           switch (info.param) {
                             case Fault::kFolderWhereBookThreeGoes:
                               return "FolderWhereBookThreeGoes";
                             case Fault::kDiskFullAtBookThree:
                               return "DiskFullAtBookThree";
                             case Fault::kCancelAtBookThree:
                               return "CancelAtBookThree";
                           }
                           return "";
                         });

TEST_F(BookWriterTest, StaleBooksOfThisNovelAloneAreRemoved) {
  Plan(SixBooks(), 2);
  // An earlier run with more, smaller books, and one that converted the
  // novel on its own.
  BookPlan earlier;
  // A 1 KB plan of the same novel makes more books. The books past the new plan's count are
  // therefore stale once the 2 KB plan is written.
  ASSERT_TRUE(PlanBooks(novel_, novel_.dollar_headings(), kName, BookOptions{1}, &earlier).ok());
  ASSERT_GT(earlier.books.size(), plan_.books.size());
  ASSERT_TRUE(writer_.Write(novel_, earlier, dir_.path(), kName).ok());
  // A single-book form of the same novel, with the plain name and the novel's GBK title, which the
  // run must also remove.
  dir_.Write(kName + ".kyd", KydTitled("\xBD\xA3\xC0\xB4"));
  // What must stay: the sequel's book, someone's file and folder named
  // like books, another novel's book, a text file.
  const std::vector<std::string> others{kName + "2.kyd", kName + "20.kyd", kName + "21.kyd", kName + "07.txt",
                                        kName + "22.kyd"};
  dir_.Write(others[0], KydTitled("\xBD\xA3\xC0\xB4" "2"));
  dir_.Write(others[1], "not a kyd file");
  dir_.Write(others[2], KydTitled("\xC8\xFD\xCC\xE5(01/12)"));
  dir_.Write(others[3], "text");
  ASSERT_EQ(::mkdir(dir_.File(others[4]).c_str(), 0755), 0);

  const BookWriteResult result = Write();
  ASSERT_TRUE(result.ok()) << result.status.message();
  // Every new book overwrites the earlier run's book of the same name, so all of them count as
  // replaced.
  EXPECT_EQ(result.replaced.size(), plan_.books.size());
  // Expected removal order: the single-book file first, then the earlier run's surplus books in
  // plan order.
  std::vector<std::string> removed{dir_.File(kName + ".kyd")};
  for (std::size_t k = plan_.books.size(); k < earlier.books.size(); ++k) {
    removed.push_back(dir_.File(earlier.books[k].file_name));
  }
  EXPECT_EQ(result.removed, removed);
  EXPECT_TRUE(result.not_removed.empty());
  std::vector<std::string> kept = others;
  for (const PlannedBook& book : plan_.books) kept.push_back(book.file_name);
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(dir_.List(), kept);
}

TEST_F(BookWriterTest, BooksOfTheSameNamesAreReplaced) {
  Plan(SixBooks(), 2);
  ASSERT_TRUE(Write().ok());
  const BookWriteResult again = Write();
  ASSERT_TRUE(again.ok());
  // Writing the same plan twice replaces exactly the files it writes and removes nothing, leaving
  // only the books.
  EXPECT_EQ(again.replaced, again.written);
  EXPECT_TRUE(again.removed.empty());
  EXPECT_EQ(dir_.List().size(), plan_.books.size());
}

}  // namespace
}  // namespace vellumtide
