/*
 * Checks KydWriter and KydBatchWriter, which read a text file, build its layout, scramble it with
 * a time from a ScrambleClock, and write the book at the derived output path. KydOutputPath and
 * KydFileTitle, which derive that path and the title from the input path, are tested on their own.
 * A fixed clock makes the output byte-exact, so books are compared with stored test data or read
 * back through ReadKydFile. KydWriteResult carries the status, a KydFailure kind, the output path,
 * the counts of written and left-out chapters, and the time used.
 */
#include "kyd/kyd_writer.h"

#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kyd/kyd_reader.h"
#include "tests/kyd/kyd_test_util.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_data.h"

namespace vellumtide {
namespace {

using testing::Bytes;
using testing::Hex;
using testing::ReadFileOrDie;
using testing::TempDir;

// Fixing the time at 1000000000 makes each book repeatable byte for byte and lets it match the
// stored test data.
const ScrambleClock kBillionth = ScrambleClock::Fixed(1000000000);

class KydWriterTest : public ::testing::Test {
 protected:
  // Convert runs one conversion with the default-constructed map and the fixed clock.
  KydWriteResult Convert(const std::string& path) { return KydWriter(path, map_, kBillionth); }

  const RareCharMap map_;
  TempDir dir_;
};

TEST_F(KydWriterTest, StoresTheFiftyEightByteExample) {
  const KydWriteResult result = Convert(dir_.Write("book.txt", testing::ReadTestData("book.txt")));
  ASSERT_TRUE(result.ok()) << result.status.message();
  EXPECT_EQ(result.output_path, dir_.File("book.kyd"));
  EXPECT_EQ(result.chapters, 1);
  EXPECT_EQ(result.chapters_left_out, 0);
  EXPECT_EQ(result.time, 1000000000u);
  EXPECT_EQ(Hex(ReadFileOrDie(dir_.File("book.kyd"))), Hex(testing::ReadTestData("book.kyd")));
  // Only the input and the book remain in the folder, so no other file is left behind.
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"book.kyd", "book.txt"}));
}

TEST_F(KydWriterTest, RoundTripThroughTheReader) {
  ASSERT_TRUE(Convert(dir_.Write("book.txt", testing::ReadTestData("chapters.txt"))).ok());
  const std::string stored = ReadFileOrDie(dir_.File("book.kyd"));
  // The book is 80 bytes: the 76-byte layout of chapters.plain plus 4 more, and the check below
  // reads that layout back exactly.
  EXPECT_EQ(stored.size(), 80u);
  KydFile file;
  ASSERT_TRUE(ReadKydFile(dir_.File("book.kyd"), &file).ok());
  EXPECT_EQ(file.time, 1000000000u);
  EXPECT_EQ(Hex(file.plain), Hex(testing::ReadTestData("chapters.plain")));
  EXPECT_EQ(file.layout.title, "book");
  ASSERT_EQ(file.layout.chapters.size(), 2u);
  EXPECT_EQ(file.layout.chapters[1].title, "Ch2");
  EXPECT_EQ(file.layout.chapters[1].offset, 15u);
  // content() is the text after the head, with its lines joined by 0D.
  EXPECT_EQ(file.content(), "intro\rCh1\rtext\rCh2");
}

// A stored book given as the input is refused whatever its name, so the
// window's "生成" never reads a book as text and replaces it; its bytes
// handed over as a text are refused the same way.
TEST_F(KydWriterTest, StoredBookIsNoInput) {
  const std::string stored = testing::ReadTestData("book.kyd");
  // The same stored bytes, once as a.kyd and once as b.txt, must both fail with kInputIsBook and a
  // message naming their path.
  for (const std::string& input : {dir_.Write("a.kyd", stored), dir_.Write("b.txt", stored)}) {
    const KydWriteResult result = Convert(input);
    EXPECT_EQ(result.failure, KydFailure::kInputIsBook) << input;
    EXPECT_EQ(result.status.message(), input + ": is a .kyd book, not a text");
  }
  // a.kyd keeps its bytes, and no b.kyd is made.
  EXPECT_EQ(ReadFileOrDie(dir_.File("a.kyd")), stored);
  EXPECT_FALSE(testing::FileExists(dir_.File("b.kyd")));
  const RareCharMap map;
  KydBatchWriter writer(map, ScrambleClock::Fixed(1));
  // c.txt was never written, so only the bytes passed to WriteText decide the refusal.
  EXPECT_EQ(writer.WriteText(dir_.File("c.txt"), stored).failure, KydFailure::kInputIsBook);
  // A text that merely starts like one is a text.
  EXPECT_TRUE(Convert(dir_.Write("d.txt", stored.substr(0, 40))).ok());
}

TEST_F(KydWriterTest, EmptyInputGivesTheSmallestFile) {
  ASSERT_TRUE(Convert(dir_.Write("empty.txt", "")).ok());
  KydFile file;
  ASSERT_TRUE(ReadKydFile(dir_.File("empty.kyd"), &file).ok());
  // An empty text gives the 48-byte layout: one empty title, ended by 00, at position 28.
  EXPECT_EQ(Hex(file.plain.substr(40)), "01 24 00 00 00 28 00 00");
}

TEST_F(KydWriterTest, SameTimeGivesSameBytes) {
  const std::string input = dir_.Write("a.txt", "$one\nsome text\n$two\nmore");
  ASSERT_TRUE(Convert(input).ok());
  const std::string first = ReadFileOrDie(dir_.File("a.kyd"));
  ASSERT_TRUE(Convert(input).ok());
  // Two runs at the same fixed time give identical bytes.
  EXPECT_EQ(ReadFileOrDie(dir_.File("a.kyd")), first);
}

TEST_F(KydWriterTest, RealClockByDefault) {
  const std::int64_t before = std::time(nullptr);
  const KydWriteResult result = KydWriter(dir_.Write("a.txt", "x"), map_);
  ASSERT_TRUE(result.ok());
  // Without a clock argument the time comes from the real clock: no earlier than the start of the
  // test, and within a minute of it.
  EXPECT_GE(static_cast<std::int64_t>(result.time), before);
  EXPECT_LE(static_cast<std::int64_t>(result.time), before + 60);
}

TEST_F(KydWriterTest, ReportsChaptersLeftOut) {
  std::string text;
  // Of 260 chapters, the first 255 are written and 5 are reported as left out.
  for (int i = 0; i < 260; ++i) text += "$c" + std::to_string(i) + "\nline\n";
  const KydWriteResult result = Convert(dir_.Write("many.txt", text));
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.chapters, 255);
  EXPECT_EQ(result.chapters_left_out, 5);
}

TEST_F(KydWriterTest, LargeChapterTableRoundTrips) {
  // 255 titles of 200 bytes: a table far larger than a few kilobytes.
  std::string text = "preface\n";
  for (int i = 0; i < 255; ++i) text += "$" + std::string(196, 'T') + std::to_string(1000 + i) + "\nbody\n";
  const KydWriteResult result = Convert(dir_.Write("big.txt", text));
  ASSERT_TRUE(result.ok()) << result.status.message();
  KydFile file;
  ASSERT_TRUE(ReadKydFile(result.output_path, &file).ok());
  ASSERT_EQ(file.layout.chapters.size(), 255u);
  const KydChapter& last = file.layout.chapters.back();
  EXPECT_EQ(last.title, std::string(196, 'T') + "1254");
  EXPECT_EQ(file.content().substr(last.offset, 200), last.title);
  // Each title is 196 "T" plus 4 digits, 200 bytes, followed by one separator or terminator, and
  // each chapter also takes a 3-byte position. After the 44 header bytes that gives 44 + 51255 +
  // 765 = 52064. "preface" gets no entry, because chapters exist.
  EXPECT_EQ(file.layout.content_start, 44u + 255 * 201 + 3 * 255);
}

// One batch writer over files of different sizes writes what separate
// conversions write: nothing of an earlier file is carried over.
TEST_F(KydWriterTest, BatchWriterMatchesSingleConversions) {
  // The 300000-byte text comes before the smaller ones, so any buffer or state the writer kept
  // from it would show up in the later outputs.
  const std::vector<std::string> texts = {std::string(300000, 'x') + "\n$end", "$a\nb", "",
                                          "short\r\nlines\r\n"};
  std::vector<std::string> inputs, single;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    inputs.push_back(dir_.Write("in" + std::to_string(i) + ".txt", texts[i]));
    ASSERT_TRUE(Convert(inputs.back()).ok());
    single.push_back(ReadFileOrDie(dir_.File("in" + std::to_string(i) + ".kyd")));
  }
  KydBatchWriter writer(map_, kBillionth);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Each batch output must equal the single conversion of the same input.
    ASSERT_TRUE(writer.Write(inputs[i]).ok());
    EXPECT_EQ(ReadFileOrDie(dir_.File("in" + std::to_string(i) + ".kyd")), single[i]) << i;
  }
}

TEST_F(KydWriterTest, DotInFolderNameIsNotAnExtension) {
  ASSERT_EQ(::mkdir(dir_.File("my.books").c_str(), 0755), 0);
  // The dot in my.books is not taken as an extension, so the book is novel.kyd inside that folder.
  const KydWriteResult result = Convert(dir_.Write("my.books/novel", "text"));
  ASSERT_TRUE(result.ok()) << result.status.message();
  EXPECT_EQ(result.output_path, dir_.File("my.books/novel.kyd"));
  KydFile file;
  ASSERT_TRUE(ReadKydFile(result.output_path, &file).ok());
  EXPECT_EQ(file.layout.title, "novel");
  // The top folder lists only my.books, so nothing was written outside it.
  EXPECT_EQ(dir_.List(), (std::vector<std::string>{"my.books"}));
}

// An input named .kyd whose bytes are plain text is converted, and its book replaces it at the
// same path, whereas in StoredBookIsNoInput the content was a book and was refused.
TEST_F(KydWriterTest, InputNamedKydIsConvertedOntoItself) {
  const std::string path = dir_.Write("self.kyd", "text");
  ASSERT_TRUE(Convert(path).ok());
  KydFile file;
  ASSERT_TRUE(ReadKydFile(path, &file).ok());
  EXPECT_EQ(file.content(), "text");
}

TEST_F(KydWriterTest, Utf8NameBecomesGbkTitle) {
  // "小说" is D0 A1 CB B5 in GBK.
  ASSERT_TRUE(Convert(dir_.Write("\xE5\xB0\x8F\xE8\xAF\xB4.txt", "x")).ok());
  KydFile file;
  ASSERT_TRUE(ReadKydFile(dir_.File("\xE5\xB0\x8F\xE8\xAF\xB4.kyd"), &file).ok());
  EXPECT_EQ(Hex(file.layout.title), "D0 A1 CB B5");
}

TEST_F(KydWriterTest, LongUtf8NameIsCutAfterConversion) {
  // Fourteen "说": 42 bytes of UTF-8, 28 of GBK, so the whole name fits.
  std::string name;
  for (int i = 0; i < 14; ++i) name += "\xE8\xAF\xB4";
  ASSERT_TRUE(Convert(dir_.Write(name + ".txt", "x")).ok());
  KydFile file;
  ASSERT_TRUE(ReadKydFile(dir_.File(name + ".kyd"), &file).ok());
  std::string expected;
  for (int i = 0; i < 14; ++i) expected += "\xCB\xB5";
  EXPECT_EQ(Hex(file.layout.title), Hex(expected));
}

struct TitleCase {
  const char* name;
  std::string path;
  std::string output;
  std::string title;  // GBK bytes
};

// Only the last extension of the file name is replaced, and .kyd is appended when there is none; a
// leading dot, as in .profile, is not an extension. The title is that name converted from UTF-8 to
// GBK: a character GBK lacks becomes "?", and a name that is not valid UTF-8 is kept as its bytes.
const TitleCase kTitleCases[] = {
    {"Extension", "/books/novel.txt", "/books/novel.kyd", "novel"},
    {"NoExtension", "/books/novel", "/books/novel.kyd", "novel"},
    {"DotInFolder", "/books/my.books/novel", "/books/my.books/novel.kyd", "novel"},
    {"LastDotOnly", "/books/my.novel.txt", "/books/my.novel.kyd", "my.novel"},
    {"HiddenFile", "/books/.profile", "/books/.profile.kyd", ".profile"},
    {"Relative", "novel.txt", "novel.kyd", "novel"},
    {"Utf8Chinese", "/b/\xE5\xB0\x8F\xE8\xAF\xB4.txt", "/b/\xE5\xB0\x8F\xE8\xAF\xB4.kyd", "\xD0\xA1\xCB\xB5"},
    {"Utf8Latin", "/b/caf\xC3\xA9.txt", "/b/caf\xC3\xA9.kyd", "caf\xA8\xA6"},
    {"CharacterGbkLacks", "/b/a\xF0\x9F\x98\x80z.txt", "/b/a\xF0\x9F\x98\x80z.kyd", "a?z"},
    {"GbkNameKeptAsBytes", "/b/\xCA\xE9\xC3\xFB.txt", "/b/\xCA\xE9\xC3\xFB.kyd", "\xCA\xE9\xC3\xFB"},
};

class KydTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(KydTitleTest, OutputPathAndTitle) {
  // These two functions work on the path strings alone, and none of these paths is ever created.
  EXPECT_EQ(KydOutputPath(GetParam().path), GetParam().output);
  EXPECT_EQ(Hex(KydFileTitle(GetParam().path)), Hex(GetParam().title));
}

INSTANTIATE_TEST_SUITE_P(Cases, KydTitleTest, ::testing::ValuesIn(kTitleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The faults of reading and writing files, and that nothing changes on
// disk then, are tried through the program and the batch writer in
// tests/faults/.
TEST_F(KydWriterTest, EmptyPathFails) {
  // An empty path fails with kNoInput and kInvalidArgument, and the folder stays empty.
  const KydWriteResult result = Convert("");
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.failure, KydFailure::kNoInput);
  EXPECT_EQ(result.status.code(), StatusCode::kInvalidArgument);
  EXPECT_EQ(result.status.message(), "no input file given");
  EXPECT_TRUE(dir_.List().empty());
}

}  // namespace
}  // namespace vellumtide
