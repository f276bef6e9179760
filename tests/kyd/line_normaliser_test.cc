/*
 * Tests a line normaliser that collapses each four-bracket marker to one byte. Inside the run that
 * a marker opens, it maps bytes through the square or paren column of kPhoneticTable, and two-byte
 * characters are copied whole. Every case runs through both the in-place LineNormaliser and the
 * buffer form NormaliseLineTo, and both must give the same bytes. A separate test checks the shape
 * of the table itself.
 */
#include "kyd/line_normaliser.h"

#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/kyd/kyd_test_util.h"

namespace vellumtide {
namespace {

using testing::Bytes;
using testing::Hex;

// One row per case, written in the Bytes notation; the name also becomes the gtest name, so names
// must be unique identifiers.
struct NormaliseCase {
  const char* name;
  const char* input;     // hex, 'quoted' ASCII allowed
  const char* expected;
};

// Markers are written out in quotes: '[[[[' is 5B 5B 5B 5B.
const NormaliseCase kCases[] = {
    {"EmptyLineStaysEmpty", "", ""},
    {"PlainTextUnchanged", "'Hello, world'", "'Hello, world'"},
    {"SquareRun", "'[[[[' 35 ']]]]'", "5B AD B3 5D"},
    {"ParenthesisRun", "'((((' 35 '))))'", "5B AD C1 5D"},
    {"OutsideRunUnchanged", "35", "35"},
    {"ThreeBracketsAreNoMarker", "5B 5B 5B 35", "5B 5B 5B 35"},
    {"FifthBracketLookedUp", "'[[[[[' 35", "5B AD C3 AD B3"},
    {"LoneClosersLookedUpRunStaysOpen", "'[[[[' 35 5D 5D 5D", "5B AD B3 63 63 63"},
    {"SquareCloserWithoutRun", "']]]]'", "5D"},
    {"ParenthesisCloserWithoutRun", "'))))'", "5D"},
    {"ByteNotInTableCopied", "'[[[[' 61 ']]]]'", "5B 61 5D"},
    {"ParenthesisTableLowercaseU", "'((((' 75 '))))'", "5B 61 5D"},
    {"EitherCloserEndsEitherRun", "'[[[[' 35 '))))' 35", "5B AD B3 5D 35"},
    {"OpenerSwitchesTable", "'[[[[((((' 35", "5B 5B AD C1"},
    {"TwoByteCharacterCopiedWholeInRun", "'[[[[' B0 A1 41 ']]]]'", "5B B0 A1 AD AD 5D"},
    {"Byte80IsSingle", "'[[[[' 80 41", "5B 80 AD AD"},
    {"TabBecomesSpaceInSquareRun", "'[[[[' 09", "5B 20"},
    {"TabUnchangedInParenthesisRun", "'((((' 09", "5B 09"},
    {"BracketsInsideParenthesisRun", "'((((' 59 5B 5A '))))'", "5B 5B 5D 2F 5D"},
    {"LeadByteSwallowsMarkerStart", "B0 '[[[[' 35", "B0 5B 5B 5B 5B 35"},
    {"LeadByteAtLineEnd", "'[[[[' B0", "5B B0"},
    {"LeadByteAtLineEndOutsideRun", "'abc' B0", "'abc' B0"},
    {"TrailBytesNeverLookedUp", "'[[[[' 81 35 35", "5B 81 35 AD B3"},
    {"MarkerAtLineEndCut", "'abc[[['", "'abc[[['"},
    {"SquareLettersAndDigits", "'[[[[' 31 34 36 38 3C 3D 3F 40 55 5D 5E", "5B 2E 3A 21 3F 76 65 55 53 75 63 67"},
    {"ParenthesisLettersAndDigits", "'((((' 30 37 3C 3D 3E 41 5A 75", "5B 69 75 65 6F 61 70 2F 61"},
    {"ParenthesisSymbols", "'((((' 31 32 33 5C 5D", "5B AD C0 AD B4 AD AD AD B3 AD AB"},
    {"RunsRestartPerMarker", "'[[[[' 35 ']]]]' 35 '((((' 35", "5B AD B3 5D 35 5B AD C1"},
};

class LineNormaliserTest : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(LineNormaliserTest, ConvertsAsListed) {
  const NormaliseCase& c = GetParam();
  std::string line = Bytes(c.input);
  // The in-place form rewrites and resizes the string itself.
  LineNormaliser(&line);
  EXPECT_EQ(Hex(line), Hex(Bytes(c.expected)));

  // The buffer form writes the same bytes and stays within twice the input.
  const std::string input = Bytes(c.input);
  // The buffer is one byte longer than the bound and is pre-filled with 0x55, so a write past 2 *
  // size shows up at the last byte; for example, the 9-byte ParenthesisSymbols input gets 19
  // bytes, and index 18 must still hold 0x55.
  std::string out(2 * input.size() + 1, '\x55');
  // NormaliseLineTo returns how many bytes it wrote; ParenthesisSymbols grows from 9 to 11 bytes
  // because each looked-up byte there becomes two.
  const std::size_t n = NormaliseLineTo(input, out.data());
  EXPECT_LE(n, 2 * input.size());
  EXPECT_EQ(Hex(out.substr(0, n)), Hex(Bytes(c.expected)));
  EXPECT_EQ(out[2 * input.size()], '\x55');
}

INSTANTIATE_TEST_SUITE_P(Cases, LineNormaliserTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks that kPhoneticTable keys are ASCII, distinct and ascending, that each entry maps in at
// least one column, and that every output above 0x80 comes from one fixed symbol set.
TEST(LineNormaliserTables, HoldDistinctAsciiKeysAndKnownSymbols) {
  const std::set<unsigned char> symbols = {0xA2, 0xA6, 0xAA, 0xAB, 0xAD, 0xAE, 0xAF, 0xB0, 0xB1, 0xB3,
                                           0xB4, 0xB6, 0xBF, 0xC0, 0xC1, 0xC2, 0xC3, 0xC7, 0xC8, 0xCA};
  std::set<unsigned char> seen_symbols;
  std::set<unsigned char> keys;
  std::size_t square = 0, paren = 0;
  for (const PhoneticEntry& entry : kPhoneticTable) {
    EXPECT_LT(entry.in, 0x80);
    EXPECT_TRUE(keys.insert(entry.in).second) << "key twice: " << int(entry.in);
    EXPECT_TRUE(entry.square != 0 || entry.paren != 0) << int(entry.in);
    // A zero column means no mapping and passes the else branch; 0x80 itself fails there, so it is
    // never an output.
    for (const unsigned char out : {entry.square, entry.paren}) {
      if (out > 0x80) {
        EXPECT_TRUE(symbols.count(out)) << int(out);
        seen_symbols.insert(out);
      } else {
        EXPECT_LT(out, 0x80);
      }
    }
    square += entry.square != 0;
    paren += entry.paren != 0;
  }
  // Together with the distinct-key check above, this makes the keys strictly ascending.
  EXPECT_TRUE(std::is_sorted(kPhoneticTable.begin(), kPhoneticTable.end(),
                             [](const PhoneticEntry& a, const PhoneticEntry& b) { return a.in < b.in; }));
  // Counts the nonzero entries per column, so adding or dropping a mapping in either column
  // changes one of these two totals.
  EXPECT_EQ(square, 44u);  // the stand-ins of each kind of run
  EXPECT_EQ(paren, 45u);
  // Every listed symbol must be used by some entry, so the set holds no unused member.
  EXPECT_EQ(seen_symbols, symbols);
}

}  // namespace
}  // namespace vellumtide
