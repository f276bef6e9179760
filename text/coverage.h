// Character coverage: which characters of a GBK text the reader will not
// show.
#ifndef VELLUMTIDE_TEXT_COVERAGE_H_
#define VELLUMTIDE_TEXT_COVERAGE_H_

#include <string_view>

#include "kyd/rare_chars.h"
#include "text/losses.h"

namespace vellumtide {

// Adds to `losses->blanked` the characters of `gbk` (a text as the kyd
// writer reads it: lines end at LF, a byte 0x1A ends it) that the reader's
// font rule blanks: two-byte characters outside GB2312 (a byte of 0xA0 or
// less) that `map` lacks, and lead bytes without a trail byte. The first
// of them, decoded, become examples.
void CountBlankedCharacters(std::string_view gbk, const RareCharMap& map, TextLosses* losses);

}  // namespace vellumtide

#endif  // VELLUMTIDE_TEXT_COVERAGE_H_
