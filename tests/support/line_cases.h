// The line rules as a table of texts and the lines they hold, for every
// test of something that reads lines.
#ifndef VELLUMTIDE_TESTS_SUPPORT_LINE_CASES_H_
#define VELLUMTIDE_TESTS_SUPPORT_LINE_CASES_H_

#include <ostream>
#include <string>
#include <vector>

namespace vellumtide::testing {

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

inline void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

inline const std::vector<LineCase>& LineRuleCases() {
  using std::string_literals::operator""s;
  static const std::vector<LineCase> cases = {
      {"Empty", "", {}},
      {"CrLf", "a\r\nb", {"a", "b"}},
      {"FinalCrLfBeginsNoLine", "a\r\nb\r\n", {"a", "b"}},
      {"LoneLf", "a\nb\n", {"a", "b"}},
      {"TwoEndsGiveEmptyLine", "a\n\nb", {"a", "", "b"}},
      {"OnlyLineEnds", "\r\n\n", {"", ""}},
      {"LoneCrStays", "a\rb\n", {"a\rb"}},
      {"TrailingLoneCr", "a\r", {"a\r"}},
      {"CrBeforeCrLf", "a\r\r\nb", {"a\r", "b"}},
      {"EndOfTextStops", "a\x1a" "b\r\n", {"a"}},
      {"EndOfTextFirst", "\x1a" "a\r\n", {}},
      {"EndOfTextAfterLineEnd", "a\r\n\x1a\r\n", {"a"}},
      {"EndOfTextAfterCr", "a\r\x1a\n", {"a\r"}},
      {"NulInLine", "a\0b\nc"s, {"a\0b"s, "c"}},
      {"GbkBytesKept", "\xd0\xa1\xcb\xb5\r\n\xb5\xda\n", {"\xd0\xa1\xcb\xb5", "\xb5\xda"}},
      // Lines as long as several vectors, a line end in every position of one.
      {"LongLines", std::string(40, 'x') + "\r\n" + std::string(33, 'y') + "\n" + std::string(31, 'z') + "\r\n",
       {std::string(40, 'x'), std::string(33, 'y'), std::string(31, 'z')}},
      {"CrLfAcrossVectors", std::string(15, 'a') + "\r\n" + std::string(30, 'b') + "\r\n" + std::string(16, 'c'),
       {std::string(15, 'a'), std::string(30, 'b'), std::string(16, 'c')}},
      {"EndOfTextInALongLine", std::string(50, 'q') + "\x1a" + std::string(20, 'r') + "\n", {std::string(50, 'q')}},
  };
  return cases;
}

}  // namespace vellumtide::testing

#endif  // VELLUMTIDE_TESTS_SUPPORT_LINE_CASES_H_
