// vellumtide-cli book, run as a user would run it.
#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "kyd/kyd_reader.h"
#include "tests/book/book_test_support.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace vellumtide {
namespace {

using nlohmann::json;
using testing::Chapters;
using testing::ReadFileOrDie;
using testing::RunCli;
using testing::TempDir;

// Fixing SOURCE_DATE_EPOCH fixes the stored time. Files then read back with time 1000000000, and
// two runs' outputs can be byte-compared.
const std::vector<std::pair<std::string, std::string>> kBillionth = {{"SOURCE_DATE_EPOCH", "1000000000"}};

// 3 books of 2 KB.
const std::string kNovel = "preface\n" + Chapters(10, 2, 200);

class CliBookTest : public ::testing::Test {
 protected:
  // Creates dir_/name with mode 0755 and returns its path, without checking whether mkdir
  // succeeded.
  std::string Folder(const std::string& name) const {
    const std::string path = dir_.File(name);
    ::mkdir(path.c_str(), 0755);
    return path;
  }

  TempDir dir_;
};

TEST_F(CliBookTest, BooksBesideTheNovel) {
  const std::string novel = dir_.Write("剑来.txt", kNovel);
  // --size 2 gives 2 KB books: ten chapters of two 200-byte lines, after the preface, fill three.
  const auto result = RunCli({"book", novel, "--size", "2"}, kBillionth);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.err, "");
  // Books are named after the novel with a two-digit index, and the novel itself stays.
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"剑来.txt", "剑来01.kyd", "剑来02.kyd", "剑来03.kyd"}));
  // The first output line gives the novel's path, its chapter count and its book count.
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')), novel + ": 10 chapters, 3 books");
  EXPECT_NE(result.out.find("  " + dir_.File("剑来01.kyd") + "  chapters 1-"), std::string::npos) << result.out;
  KydFile file;
  ASSERT_TRUE(ReadKydFile(dir_.File("剑来02.kyd"), &file).ok());
  // The stored title is the GBK novel name followed by (index/total).
  EXPECT_EQ(file.layout.title, "\xBD\xA3\xC0\xB4(02/03)");
  EXPECT_EQ(file.time, 1000000000u);
}

TEST_F(CliBookTest, JsonHasTheShape) {
  const std::string novel = dir_.Write("剑来.txt", kNovel);
  const auto result = RunCli({"book", novel, "--size", "2", "--json"}, kBillionth);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const json doc = json::parse(result.out);
  // One input novel gives one entry under "books", and nothing failed.
  ASSERT_EQ(doc["books"].size(), 1u);
  EXPECT_EQ(doc["failed"], json::array());
  const json& book = doc["books"][0];
  EXPECT_EQ(book["novel"], novel);
  EXPECT_EQ(book["encoding"], "gbk");
  EXPECT_EQ(book["chapter_rule"], "dollar");
  EXPECT_EQ(book["chapters"], 10);
  // All counters are zero with no examples: this GBK text lost no characters.
  EXPECT_EQ(book["lost"], (json{{"not_in_gbk", 0}, {"invalid", 0}, {"blanked", 0}, {"examples", json::array()}}));
  ASSERT_EQ(book["outputs"].size(), 3u);
  std::int64_t next = 1;
  for (const json& output : book["outputs"]) {
    EXPECT_EQ(output.size(), 5u);
    EXPECT_EQ(output["bytes"], ReadFileOrDie(output["path"]).size());
    // The outputs must cover chapters contiguously. Each first_chapter follows the previous
    // last_chapter, starting at 1 and ending with 10.
    EXPECT_EQ(output["first_chapter"], next);
    next = output["last_chapter"].get<std::int64_t>() + 1;
  }
  EXPECT_EQ(next, 11);
  // Titles in the JSON are given in UTF-8, unlike the GBK title stored in the file.
  EXPECT_EQ(book["outputs"][2]["title"], "剑来(03/03)");
}

TEST_F(CliBookTest, OutPutsTheBooksElsewhere) {
  const std::string downloads = Folder("downloads");
  const std::string out = Folder("out");
  const std::string novel = dir_.Write("downloads/剑来.txt", kNovel);
  ::chmod(downloads.c_str(), 0555);  // a read-only download folder
  // Without --size the whole novel becomes one book with no index in its name.
  const auto result = RunCli({"book", novel, "--out", out});
  ::chmod(downloads.c_str(), 0755);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(testing::FileExists(out + "/剑来.kyd"));
  EXPECT_FALSE(testing::FileExists(downloads + "/剑来.kyd"));
}

TEST_F(CliBookTest, DryRunTellsWhatWouldHappenAndWritesNothing) {
  const std::string novel = dir_.Write("剑来.txt", kNovel);
  // A first run with 1 KB books leaves more books, among them 剑来04.kyd, for the dry run to report
  // as replaced or removed.
  ASSERT_EQ(RunCli({"book", novel, "--size", "1"}).exit_code, 0);
  const std::vector<std::string> before = dir_.List();
  const auto result = RunCli({"book", novel, "--size", "2", "--dry-run"});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(dir_.List(), before);
  EXPECT_NE(result.out.find("3 books (dry run: nothing written)"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find(dir_.File("剑来01.kyd") + "  chapters 1-"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("(would replace a file)"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("  would remove " + dir_.File("剑来04.kyd")), std::string::npos) << result.out;
}

TEST_F(CliBookTest, FolderTakesTheTxtFilesDirectlyInsideItInParallel) {
  const std::string folder = Folder("novels");
  // A nested folder, a file inside it and a .md file must not be taken. N7.TXT is taken, so the
  // extension match ignores case.
  Folder("novels/deeper");
  for (int k = 1; k <= 6; ++k) dir_.Write("novels/n" + std::to_string(k) + ".txt", Chapters(k, 3, 100));
  dir_.Write("novels/N7.TXT", kNovel);
  dir_.Write("novels/deeper/hidden.txt", kNovel);
  dir_.Write("novels/notes.md", kNovel);
  const std::string one = Folder("one");
  const std::string two = Folder("two");
  const auto serial = RunCli({"book", folder, "--out", one, "--jobs", "1", "--json"}, kBillionth);
  // The same folder is run once with one job and once with three, into separate output folders.
  const auto parallel = RunCli({"book", folder, "--out", two, "--jobs", "3", "--json"}, kBillionth);
  ASSERT_EQ(serial.exit_code, 0) << serial.err;
  ASSERT_EQ(parallel.exit_code, 0) << parallel.err;
  const std::vector<std::string> names{"N7.kyd", "n1.kyd", "n2.kyd", "n3.kyd", "n4.kyd", "n5.kyd", "n6.kyd"};
  EXPECT_EQ(testing::ListFolder(one), names);
  EXPECT_EQ(testing::ListFolder(two), names);
  // Parallel work must give the same bytes as serial work for every book.
  for (const std::string& name : names) EXPECT_EQ(ReadFileOrDie(one + "/" + name), ReadFileOrDie(two + "/" + name));
  // In the order of the folder's names, whichever finished first.
  const json doc = json::parse(parallel.out);
  ASSERT_EQ(doc["books"].size(), 7u);
  // Entries follow the names' byte order, so the upper-case N7 comes before n1.
  EXPECT_EQ(doc["books"][0]["novel"], folder + "/N7.TXT");
  EXPECT_EQ(doc["books"][6]["novel"], folder + "/n6.txt");
}

// A UTF-8 novel as downloaded: no "$", chapters headed "第N章 …".
std::string Utf8Novel(int chapters) {
  std::string text = "by someone\n";
  for (int k = 1; k <= chapters; ++k) {
    // Each chapter is a heading line followed by three lines of 60 '中', which is 180 bytes of
    // UTF-8 each.
    text += "\xE7\xAC\xAC" + std::to_string(k) + "\xE7\xAB\xA0 \xE9\x87\x8D\xE9\x80\xA2\n";  // 第k章 重逢
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 60; ++j) text += "\xE4\xB8\xAD";  // 中
      text += "\n";
    }
  }
  return text;
}

TEST_F(CliBookTest, Utf8NovelWithHeadings) {
  const std::string novel = dir_.Write("剑来.txt", Utf8Novel(20));
  // 20 chapters of about 550 bytes each make two 4 KB books.
  const auto result = RunCli({"book", novel, "--size", "4", "--json"}, kBillionth);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  const json doc = json::parse(result.out);
  const json& book = doc["books"][0];
  EXPECT_EQ(book["encoding"], "utf-8");
  // The "chinese" rule is detected from the 第N章 headings without being asked for.
  EXPECT_EQ(book["chapter_rule"], "chinese");
  EXPECT_EQ(book["chapters"], 20);
  ASSERT_EQ(book["outputs"].size(), 2u);
  EXPECT_EQ(book["outputs"][1]["last_chapter"], 20);
  KydFile file;
  ASSERT_TRUE(ReadKydFile(book["outputs"][1]["path"], &file).ok());
  // The heading in GBK: 第<n>章 重逢.
  EXPECT_EQ(file.layout.chapters[0].title,
            "\xB5\xDA" + std::to_string(book["outputs"][1]["first_chapter"].get<int>()) + "\xD5\xC2 \xD6\xD8\xB7\xEA");
  // With no chapter rule the same novel is cut at lines.
  const auto none = RunCli({"book", novel, "--size", "4", "--chapters", "none", "--json"}, kBillionth);
  ASSERT_EQ(none.exit_code, 0) << none.err;
  EXPECT_EQ(json::parse(none.out)["books"][0]["chapter_rule"], "none");
  // With no chapter rule, an output's first_chapter is 0.
  EXPECT_EQ(json::parse(none.out)["books"][0]["outputs"][0]["first_chapter"], 0);
}

struct NameCase {
  const char* test_name;
  std::string file;
  std::string book;
};

class CliBookNameTest : public CliBookTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(CliBookNameTest, BooksAreNamedAfterTheNovel) {
  const std::string novel = dir_.Write(GetParam().file, kNovel);
  const auto result = RunCli({"book", novel});
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(testing::FileExists(dir_.File(GetParam().book))) << result.out;
  // The folder holds just the novel and one book named from it.
  EXPECT_EQ(dir_.List().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Names, CliBookNameTest,
                         ::testing::Values(NameCase{"TwoDots", "my.novel.txt", "my.novel.kyd"},
                                           NameCase{"NoExtension", "novel", "novel.kyd"},
                                           NameCase{"Chinese", "雪中悍刀行.txt", "雪中悍刀行.kyd"},
                                           NameCase{"Spaces", "a long novel.txt", "a long novel.kyd"}),
                         [](const auto& info) { return std::string(info.param.test_name); });

TEST_F(CliBookTest, FailuresSayWhichAndTheOthersAreStillMade) {
  const std::string good = dir_.Write("good.txt", kNovel);
  const std::string empty_folder = Folder("empty");
  const auto result = RunCli({"book", dir_.File("missing.txt"), good, empty_folder, "--json"});
  // Exit code 1 means some inputs failed while the JSON still reports the book that was made.
  EXPECT_EQ(result.exit_code, 1);
  const json doc = json::parse(result.out);
  ASSERT_EQ(doc["books"].size(), 1u);
  ASSERT_EQ(doc["failed"].size(), 2u);
  // Failures are listed in argument order: the missing file, then the folder holding no .txt
  // files.
  EXPECT_EQ(doc["failed"][0]["input"], dir_.File("missing.txt"));
  EXPECT_NE(doc["failed"][0]["reason"].get<std::string>().find("No such file"), std::string::npos);
  EXPECT_EQ(doc["failed"][1]["input"], empty_folder);
  EXPECT_TRUE(testing::FileExists(dir_.File("good.kyd")));
  EXPECT_NE(result.err.find("missing.txt"), std::string::npos);
}

TEST_F(CliBookTest, TwoNovelsOfOneNameIntoOneFolderMakeOnlyTheFirst) {
  Folder("a");
  Folder("b");
  const std::string out = Folder("out");
  const std::string first = dir_.Write("a/剑来.txt", kNovel);
  const std::string second = dir_.Write("b/剑来.txt", "other");
  const auto result = RunCli({"book", first, second, "--out", out, "--json"});
  // Both novels map to 剑来.kyd in the same out folder. The second one fails, and only the first
  // novel's book is written.
  EXPECT_EQ(result.exit_code, 1);
  const json doc = json::parse(result.out);
  ASSERT_EQ(doc["failed"].size(), 1u);
  EXPECT_EQ(doc["failed"][0]["input"], second);
  EXPECT_EQ(testing::ListFolder(out), std::vector<std::string>{"剑来.kyd"});
}

TEST_F(CliBookTest, UsageErrors) {
  const std::string novel = dir_.Write("n.txt", kNovel);
  // Each case is refused before anything is written: no input, a --size of 0, 1021 or a
  // non-number, zero jobs, a missing or non-folder --out, an unknown encoding, and a chapter
  // pattern with an unclosed parenthesis.
  const std::vector<std::vector<std::string>> cases = {
      {"book"},
      {"book", novel, "--size", "0"},
      {"book", novel, "--size", "1021"},
      {"book", novel, "--size", "ten"},
      {"book", novel, "--jobs", "0"},
      {"book", novel, "--out", dir_.File("nowhere")},
      {"book", novel, "--out", novel},
      {"book", novel, "--encoding", "latin1"},
      {"book", novel, "--chapters", "(unclosed"},
  };
  for (const auto& args : cases) {
    const auto result = RunCli(args);
    // Every usage error exits 2 and prints the usage text, and the folder still holds only n.txt.
    EXPECT_EQ(result.exit_code, 2) << args.back();
    EXPECT_NE(result.err.find("Usage:"), std::string::npos) << args.back();
  }
  EXPECT_EQ(dir_.List(), std::vector<std::string>{"n.txt"});
}

}  // namespace
}  // namespace vellumtide
