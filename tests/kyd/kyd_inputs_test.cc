// vellumtide-cli never replaces a book it was given: a .kyd input is
// refused, a second input that maps to the same output fails naming the
// first, and inspect --plain does not write onto its input.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_data.h"

namespace vellumtide {
namespace {

using nlohmann::json;
using testing::ReadFileOrDie;
using testing::RunCli;
using testing::TempDir;

// Each test gets a fresh temporary folder holding book.txt, a text, and stored.kyd, a copy of the
// stored test book; text_ and book_ hold their paths.
class KydInputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text_ = dir_.Write("book.txt", testing::ReadTestData("book.txt"));
    book_ = dir_.Write("stored.kyd", testing::ReadTestData("book.kyd"));
  }
  TempDir dir_;
  std::string text_, book_;
};

// The .kyd-named book and the same bytes under a .txt name must both fail with code invalid and
// exit status 1, so the refusal goes by content and not by extension.
TEST_F(KydInputsTest, StoredBookIsRefusedAndKept) {
  const std::string copy = dir_.Write("copy.txt", testing::ReadTestData("book.kyd"));  // a book by any name
  for (const std::string& input : {book_, copy}) {
    const auto result = RunCli({"convert", input, "--json"});
    EXPECT_EQ(result.exit_code, 1) << input;
    const json doc = json::parse(result.out);
    ASSERT_EQ(doc["failed"].size(), 1u);
    EXPECT_EQ(doc["failed"][0]["code"], "invalid");
    EXPECT_EQ(doc["failed"][0]["reason"], input + ": is a .kyd book, not a text");
    // rfind with position 0 can only match at the start, so this checks that the error stream
    // begins with the fixed failure prefix.
    EXPECT_EQ(result.err.rfind("创建失败!", 0), 0u) << result.err;
  }
  // The refused run wrote nothing: the stored book is unchanged byte for byte, and no copy.kyd
  // appears next to copy.txt.
  EXPECT_EQ(ReadFileOrDie(book_), testing::ReadTestData("book.kyd"));
  EXPECT_FALSE(testing::FileExists(dir_.File("copy.kyd")));
}

TEST_F(KydInputsTest, SecondInputToTheSameOutputFailsNamingTheFirst) {
  const std::string markdown = dir_.Write("book.md", "other text\n");
  // This is text_ spelled with "/./", so only a comparison of resolved paths sees that it maps to
  // the same book.kyd; book.md maps there as well.
  const std::string same = dir_.path() + "/./book.txt";
  // With SOURCE_DATE_EPOCH fixed, the book written from text_ can match the stored test data byte
  // for byte, which the last check relies on.
  const auto result = RunCli({"convert", text_, markdown, same, "--json"}, {{"SOURCE_DATE_EPOCH", "1000000000"}});
  EXPECT_EQ(result.exit_code, 1);
  const json doc = json::parse(result.out);
  ASSERT_EQ(doc["converted"].size(), 1u);
  EXPECT_EQ(doc["converted"][0]["input"], text_);
  ASSERT_EQ(doc["failed"].size(), 2u);
  // Both later inputs fail, and each reason names text_ as the input that already claimed the
  // output.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(doc["failed"][i]["code"], "invalid");
    EXPECT_NE(doc["failed"][i]["reason"].get<std::string>().find("from " + text_), std::string::npos);
  }
  // book.kyd still holds what the first input produced, so neither later input overwrote it.
  EXPECT_EQ(ReadFileOrDie(dir_.File("book.kyd")), testing::ReadTestData("book.kyd"));
}

TEST_F(KydInputsTest, InspectPlainOntoItsInputIsRefused) {
  const std::string link = dir_.File("link.kyd");
  // link.kyd is a symbolic link to the input, which gives a second path to the same file.
  ASSERT_EQ(::symlink(book_.c_str(), link.c_str()), 0);
  // The output is given as the input itself, through the link, and through a path with "/./" in
  // it; each must be refused with exit status 1.
  for (const std::string& out : {book_, link, dir_.path() + "/./stored.kyd"}) {
    const auto result = RunCli({"inspect", book_, "--plain", out});
    EXPECT_EQ(result.exit_code, 1) << out;
    EXPECT_NE(result.err.find("is the input file"), std::string::npos) << result.err;
  }
  EXPECT_EQ(ReadFileOrDie(book_), testing::ReadTestData("book.kyd"));
  // A distinct output path still succeeds, so the refusals come from the path check and not from
  // inspect failing outright.
  EXPECT_EQ(RunCli({"inspect", book_, "--plain", dir_.File("plain.bin")}).exit_code, 0);
}

}  // namespace
}  // namespace vellumtide
