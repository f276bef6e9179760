/*
 * Implements the sample helpers: Encode converts UTF-8 through iconv and fails the calling test if
 * anything is left unconverted; Shown decodes GBK for messages.
 */
#include "tests/text/text_samples.h"

#include <gtest/gtest.h>

#include "base/iconv_converter.h"
#include "kyd/gbk_text.h"

namespace vellumtide::testing {

std::string Encode(std::string_view utf8, const char* encoding) {
  IconvConverter converter(encoding, "UTF-8");
  EXPECT_TRUE(converter.valid()) << encoding;
  std::string out;
  // An unknown encoding name gives empty text after the failure is recorded.
  if (!converter.valid()) return out;
  std::string_view rest = utf8;
  EXPECT_EQ(converter.Convert(&rest, &out), 0) << "not all of it converts into " << encoding;
  return out;
}

std::string Shown(std::string_view gbk) { return GbkToUtf8Lossy(gbk); }

}  // namespace vellumtide::testing
