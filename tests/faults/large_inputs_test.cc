// Large conversions through the real vellumtide-cli: a 20 MiB text whose
// later chapters start past what a 3-byte position reaches, and a text of
// 300 chapters. Both convert; the chapters that do not fit the table are
// left out of it with a warning, and their text stays in the content.
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "kyd/kyd_reader.h"
#include "tests/support/run_process.h"
#include "tests/support/temp_dir.h"

namespace vellumtide {
namespace {

using nlohmann::json;
using testing::RunCli;
using testing::TempDir;

const std::vector<std::pair<std::string, std::string>> kEpoch = {{"SOURCE_DATE_EPOCH", "1000000000"}};

std::string LeftOutWarning(const std::string& file, int count) {
  return "warning: " + file + ": " + std::to_string(count) +
         " chapters left out of the chapter table (it holds at most 255 chapters, each starting within the "
         "first 16 MiB of the file); the text is kept\n";
}

TEST(LargeInputTest, TwentyMebibytesKeepTheChaptersThatFitThreeBytePositions) {
  // 20 chapters, each a title line and 16384 lines of 63 bytes: 1 MiB of
  // content with the CR before each line, so chapter i starts just past
  // i MiB into the content.
  constexpr int kChapters = 20;
  constexpr int kLinesPerChapter = 16 * 1024;
  TempDir dir;
  std::string text;
  std::string content;
  std::vector<std::size_t> offsets;
  for (int i = 0; i < kChapters; ++i) {
    const std::string title = "chapter " + std::to_string(100 + i);
    text += "$" + title + "\r\n";
    if (i > 0) content += '\r';
    offsets.push_back(content.size());
    content += title;
    const std::string line(63, static_cast<char>('a' + i % 26));
    for (int k = 0; k < kLinesPerChapter; ++k) {
      text += line + "\r\n";
      content += '\r' + line;
    }
  }
  ASSERT_GT(text.size(), 20u << 20);
  const std::string input = dir.Write("long.txt", text);
  text.clear();

  const auto result = RunCli({"convert", input}, kEpoch);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, dir.File("long.kyd") + "\n转换成功!\n");

  KydFile file;
  ASSERT_TRUE(ReadKydFile(dir.File("long.kyd"), &file).ok());
  EXPECT_EQ(file.content(), content);
  // Head: 44 bytes, 20 titles of 11 bytes each with a delimiter, 3 bytes
  // of position each. Chapter 16 and later would need a position beyond
  // 0xFFFFFF.
  const std::size_t kept = file.layout.chapters.size();
  EXPECT_EQ(kept, 16u);
  EXPECT_EQ(result.err, LeftOutWarning(input, kChapters - static_cast<int>(kept)));
  for (std::size_t i = 0; i < kept; ++i) {
    EXPECT_EQ(file.layout.chapters[i].title, "chapter " + std::to_string(100 + i));
    EXPECT_EQ(file.layout.chapters[i].offset, offsets[i]);
    EXPECT_LE(file.layout.chapters[i].position, 0xFFFFFFu);
  }
  const std::size_t head = 44 + kept * 12 + 3 * kept;
  EXPECT_GT(offsets[kept] + head - 8, 0xFFFFFFu) << "the first chapter left out would not fit";
}

TEST(LargeInputTest, ThreeHundredChaptersKeepTheFirst255) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 300; ++i) text += "$c" + std::to_string(i) + "\nbody " + std::to_string(i) + "\n";
  const std::string input = dir.Write("many.txt", text);

  const auto converted = RunCli({"convert", input}, kEpoch);
  ASSERT_EQ(converted.exit_code, 0) << converted.err;
  EXPECT_EQ(converted.err, LeftOutWarning(input, 45));

  const auto inspected = RunCli({"inspect", "--json", dir.File("many.kyd")});
  ASSERT_EQ(inspected.exit_code, 0) << inspected.err;
  const json doc = json::parse(inspected.out);
  ASSERT_EQ(doc["chapters"].size(), 255u);
  EXPECT_EQ(doc["chapters"][0]["title"], "c0");
  EXPECT_EQ(doc["chapters"][254]["title"], "c254");

  const auto shown = RunCli({"inspect", "--text", dir.File("many.kyd")});
  ASSERT_EQ(shown.exit_code, 0) << shown.err;
  EXPECT_NE(shown.out.find("c299\nbody 299\n"), std::string::npos) << "the text of chapters left out stays";
}

}  // namespace
}  // namespace vellumtide
