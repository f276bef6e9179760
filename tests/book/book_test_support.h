// Helpers for the book tests: novels made to measure, and what the kyd
// layer itself makes of a planned book's text, as the yardstick the plan
// is held to.
#ifndef VELLUMTIDE_TESTS_BOOK_BOOK_TEST_SUPPORT_H_
#define VELLUMTIDE_TESTS_BOOK_BOOK_TEST_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "book/book_plan.h"
#include "book/novel_lines.h"
#include "kyd/rare_chars.h"

namespace vellumtide::testing {

// "剑来" in UTF-8, the name most tests give their novel, and in GBK.
inline constexpr std::string_view kNovelName = "\xE5\x89\x91\xE6\x9D\xA5";
inline constexpr std::string_view kNovelNameGbk = "\xBD\xA3\xC0\xB4";

// Returns `count` chapters "$Chapter k" (k from `first`), each followed by
// `lines` lines of `width` bytes of GBK text (two-byte characters, so that
// a cut inside a character would show).
std::string Chapters(int count, int lines, std::size_t width, int first = 1);

// Returns `width` bytes of GBK text: "中" repeated, and "x" when `width`
// is odd.
std::string GbkLine(std::size_t width);

// Returns the bytes of `book` in the text of `novel`.
std::string_view BookText(const NovelLines& novel, const PlannedBook& book);

// Returns the stored size of `book` as the kyd layer makes it: ConvertText
// over its text, a continuation's entry put first, the table encoded.
std::uint64_t BuiltBytes(const NovelLines& novel, const PlannedBook& book);

}  // namespace vellumtide::testing

#endif  // VELLUMTIDE_TESTS_BOOK_BOOK_TEST_SUPPORT_H_
