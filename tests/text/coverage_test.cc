#include "text/coverage.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/text/text_samples.h"

namespace vellumtide {
namespace {

using testing::Encode;

struct CoverageCase {
  const char* name;
  std::string gbk;
  std::uint64_t blanked;
  std::vector<std::string> examples;
};

class CoverageTest : public ::testing::TestWithParam<CoverageCase> {
 protected:
  const RareCharMap map_;
};

TEST_P(CoverageTest, CountsWhatTheReaderBlanks) {
  const CoverageCase& c = GetParam();
  TextLosses losses;
  CountBlankedCharacters(c.gbk, map_, &losses);
  EXPECT_EQ(losses.blanked, c.blanked);
  EXPECT_EQ(losses.examples, c.examples);
  EXPECT_EQ(losses.not_in_gbk + losses.invalid, 0u);
}

std::vector<CoverageCase> CoverageCases() {
  return {
      {"Gb2312Only", Encode(testing::kNovel, "GBK"), 0, {}},
      // 們 and 這 lie outside GB2312 and the table lacks them; 啰 is in the
      // table and is re-coded, not blanked.
      {"OutsideGb2312", Encode("他們說這是啰們", "GBK"), 4, {"們", "說", "這"}},
      {"TraditionalNovel", Encode(testing::kTraditionalNovel, "GBK"), 60,
       {"來", "裡", "張", "門", "煙", "遠", "處", "對", "兒", "說"}},
      // A lead byte at the end of a line, or of the text, shows as a blank.
      {"LeadAtLineEnd", "a\xD6\nb\xD6\r\nc\xD6", 3, {}},
      // A lead byte and a byte that is no trail byte: no character to show.
      {"LeadAndDigit", "\xD6" "0", 1, {}},
      {"AfterEndOfText", Encode("們\x1A們", "GBK"), 1, {"們"}},
  };
}

INSTANTIATE_TEST_SUITE_P(Texts, CoverageTest, ::testing::ValuesIn(CoverageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vellumtide
