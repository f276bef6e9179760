// How the front ends take a novel file: GBK bytes (and binary data) as they
// are, anything else decoded whole into GBK; and the losses of several
// texts added up.
#include "text/novel_source.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/text/text_samples.h"

namespace vellumtide {
namespace {

using testing::Encode;
using testing::kNovel;
using testing::kTraditionalNovel;
using testing::TempDir;

// One OpenNovelSource case: as_is says the file is taken without decoding; gbk is the expected
// decoded text, and empty means it is checked by one heading instead.
struct SourceCase {
  const char* name;
  std::string bytes;
  DecodeOptions options;
  bool as_is;
  Encoding encoding;
  bool simplified;
  std::string gbk;  // the text held when not as_is
};

TEST(OpenNovelSource, TakesGbkAsItIsAndDecodesTheRest) {
  const std::string gbk = Encode(kNovel, "GBK");
  // Twenty bytes full of control and NUL bytes; the explicit length keeps the NULs.
  const std::string binary("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0\x3E\0", 20);
  // GBK, ASCII and binary data are taken as is, binary even under kYes; GBK under kYes is decoded
  // so it can be simplified; UTF-8 and UTF-16 decode to the GBK twin; Big5 is decoded and
  // simplified with default options.
  const SourceCase cases[] = {
      {"gbk", gbk, {}, true, Encoding::kGbk, false, ""},
      {"ascii", "Chapter 1\nIt rained.\n", {}, true, Encoding::kGbk, false, ""},
      {"binary data taken as gbk", binary, {}, true, Encoding::kGbk, false, ""},
      {"binary data never simplified", binary, {std::nullopt, SimplifyMode::kYes}, true, Encoding::kGbk, false, ""},
      {"gbk given", gbk, {Encoding::kGbk, SimplifyMode::kAuto}, true, Encoding::kGbk, false, ""},
      {"utf-8", std::string(kNovel), {}, false, Encoding::kUtf8, false, gbk},
      {"utf-16le", "\xFF\xFE" + Encode(kNovel, "UTF-16LE"), {}, false, Encoding::kUtf16Le, false, gbk},
      {"gbk to be simplified", gbk, {std::nullopt, SimplifyMode::kYes}, false, Encoding::kGbk, true, gbk},
      {"big5", Encode(kTraditionalNovel, "CP950"), {}, false, Encoding::kBig5, true, ""},
  };
  for (const SourceCase& c : cases) {
    // A new TempDir for each case, so each writes its own novel.txt.
    TempDir dir;
    NovelSource source = OpenNovelSource(dir.Write("novel.txt", c.bytes), c.options);
    ASSERT_TRUE(source.ok()) << c.name << ": " << source.status.message();
    EXPECT_TRUE(source.opened) << c.name;
    EXPECT_EQ(source.as_is, c.as_is) << c.name;
    EXPECT_EQ(EncodingName(source.text.encoding), EncodingName(c.encoding)) << c.name;
    EXPECT_EQ(source.text.simplified, c.simplified) << c.name;
    // A source taken as is holds no decoded text.
    if (c.as_is) {
      EXPECT_TRUE(source.text.gbk.empty()) << c.name;
    } else if (!c.gbk.empty()) {
      EXPECT_EQ(source.text.gbk, c.gbk) << c.name;
    } else {
      // Big5 is simplified, so its text is checked by one simplified heading rather than compared
      // whole.
      EXPECT_NE(testing::Shown(source.text.gbk).find("第二章 旧日书信\n"), std::string::npos) << c.name;
    }
  }
}

TEST(OpenNovelSource, SaysWhetherTheFileOpened) {
  TempDir dir;
  // The file is never written, so opened is false and the message must name it.
  const NovelSource missing = OpenNovelSource(dir.File("missing.txt"));
  EXPECT_FALSE(missing.ok());
  EXPECT_FALSE(missing.opened);
  EXPECT_NE(missing.status.message().find("missing.txt"), std::string::npos) << missing.status.message();

  // A folder is no text to read.
  const NovelSource folder = OpenNovelSource(dir.path());
  // A folder's path gives no readable text, so ok is false.
  EXPECT_FALSE(folder.ok());
}

TEST(TextLosses, AddSumsTheCountsAndKeepsTenDistinctExamples) {
  TextLosses first;
  first.not_in_gbk = 2;
  first.blanked = 1;
  first.examples = {"😀", "𠀀"};
  TextLosses second;
  second.invalid = 3;
  second.blanked = 4;
  for (const char* example : {"𠀀", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"}) {
    second.examples.emplace_back(example);
  }
  // Counts add: blanked 1 + 4 = 5, total 2 + 3 + 5 = 10. Examples merge without duplicates: 😀 and
  // 𠀀 from the first, then the second's 𠀀 is skipped and 一 to 八 fill the ten, leaving out 九 and 十.
  first.Add(second);
  EXPECT_EQ(first.not_in_gbk, 2u);
  EXPECT_EQ(first.invalid, 3u);
  EXPECT_EQ(first.blanked, 5u);
  EXPECT_EQ(first.total(), 10u);
  EXPECT_EQ(first.examples, (std::vector<std::string>{"😀", "𠀀", "一", "二", "三", "四", "五", "六", "七", "八"}));
  TextLosses none;
  // Empty losses added to empty losses leave any() false.
  none.Add(TextLosses());
  EXPECT_FALSE(none.any());
}

}  // namespace
}  // namespace vellumtide
