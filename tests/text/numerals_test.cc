/*
 * Checks ParseNumeral on the number forms it accepts: ASCII and full-width digits with leading
 * zeros, Chinese numerals with units and zeros, digit-by-digit Chinese, financial and traditional
 * forms, and Roman numerals in either case; empty, non-numeral, mixed, malformed and overlarge
 * text give nullopt.
 */
#include "text/numerals.h"

#include <gtest/gtest.h>

namespace vellumtide {
namespace {

struct NumeralCase {
  const char* text;
  std::optional<std::int64_t> value;
};

TEST(ParseNumeral, Forms) {
  // 十万零一 is 10 × 10000 + 1 = 100001; 一〇五 reads digit by digit as 105.
  const NumeralCase cases[] = {
      {"1", 1},           {"0012", 12},      {"１２", 12},         {"一", 1},
      {"十", 10},         {"十二", 12},      {"二十", 20},         {"二十三", 23},
      {"一百", 100},      {"一百零五", 105}, {"一千二百三十四", 1234}, {"两千", 2000},
      {"一万", 10000},    {"十万零一", 100001}, {"一二三", 123},    {"一〇五", 105},
      {"壹佰贰拾", 120},  {"兩百", 200},     {"XII", 12},          {"iv", 4},
      {"MCMXC", 1990},    {"", std::nullopt}, {"章", std::nullopt}, {"1a", std::nullopt},
      {"IIX0", std::nullopt}, {"99999999999", std::nullopt},
  };
  for (const NumeralCase& c : cases) {
    EXPECT_EQ(ParseNumeral(c.text), c.value) << c.text;
  }
}

}  // namespace
}  // namespace vellumtide
