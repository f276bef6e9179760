/*
 * Tests the rare-character map, which pairs two-byte keys with codes from F8A3 to FAFD.
 * ReplaceRareChars rewrites known keys to their codes in place and blanks unknown two-byte
 * characters and lone lead bytes with spaces, and the line length never changes. CountBlankedChars
 * counts what that replacement would blank and collects distinct examples without touching the
 * text. RestoreRareChars turns codes back into their keys. The default RareCharMap is built from
 * kRareCharTable, and a map can also be built from any other pairs.
 */
#include "kyd/rare_chars.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/kyd/kyd_test_util.h"

namespace vellumtide {
namespace {

using testing::Bytes;
using testing::Hex;

// The code column must list the user-area codes in ascending order with no gaps except the skipped
// ones.
TEST(RareCharTable, CodesRunThroughTheUserAreaInTableOrder) {
  // F8A3-F8A5, F8A8-F8FE, F9A1-F9FE, FAA1-FAFD.
  std::vector<std::uint16_t> expected;
  // Leads F8 to FA with trails A1 to FE give 3 * 94 = 282 codes; the five skipped below leave 277.
  for (unsigned lead = 0xF8; lead <= 0xFA; ++lead) {
    for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
      const std::uint16_t code = static_cast<std::uint16_t>(lead << 8 | trail);
      // F8A1, F8A2, F8A6, F8A7 and everything past FAFD (only FAFE) are not table codes.
      if (code == 0xF8A1 || code == 0xF8A2 || code == 0xF8A6 || code == 0xF8A7 || code > 0xFAFD) continue;
      expected.push_back(code);
    }
  }
  // Stops here if the counts differ, so the indexing below stays within expected.
  ASSERT_EQ(expected.size(), kRareCharPairCount);
  for (std::size_t k = 0; k < kRareCharPairCount; ++k) {
    EXPECT_EQ(kRareCharTable[k].code, expected[k]) << "place " << k;
  }
}

// Sorts keys into three kinds: lead 0xA0 or less, otherwise trail 0xA0 or less, otherwise both
// high; 141 + 135 + 1 = 277 accounts for the whole table.
TEST(RareCharTable, KeysAreDistinctAndOfTheListedKinds) {
  std::set<std::uint16_t> keys;
  int low_lead = 0, low_trail = 0, both_high = 0;
  for (const RareCharPair& pair : kRareCharTable) {
    EXPECT_TRUE(keys.insert(pair.key).second) << std::hex << pair.key;
    const unsigned lead = pair.key >> 8, trail = pair.key & 0xFF;
    EXPECT_GE(lead, 0x81u);
    EXPECT_LE(lead, 0xFDu);
    if (lead <= 0xA0) {
      ++low_lead;
    } else if (trail <= 0xA0) {
      ++low_trail;
    } else {
      ++both_high;
      // The only key with both bytes high is DCB2.
      EXPECT_EQ(pair.key, 0xDCB2);
    }
  }
  EXPECT_EQ(low_lead, 141);
  EXPECT_EQ(low_trail, 135);
  EXPECT_EQ(both_high, 1);
}

// Spot-checks pairs at both ends of each code row, plus keys that sit late in the table.
TEST(RareCharTable, ListedPairs) {
  const std::pair<std::uint16_t, std::uint16_t> pairs[] = {
      {0x81C8, 0xF8A3}, {0x8285, 0xF8A5}, {0x82C0, 0xF8A8}, {0x96AE, 0xF8FE}, {0x96C4, 0xF9A1},
      {0xC548, 0xFAA1}, {0xDCB2, 0xFAF7}, {0x9C8F, 0xFAFD}, {0xA24D, 0xF9C8}, {0x818D, 0xFAED},
  };
  const RareCharMap map;
  EXPECT_EQ(map.size(), kRareCharPairCount);
  for (const auto& [key, code] : pairs) {
    // Find takes the lead and trail bytes separately.
    EXPECT_EQ(map.Find(key >> 8, key & 0xFF), code) << std::hex << key;
  }
  // Find gives 0 for a key that is not in the map.
  EXPECT_EQ(map.Find(0x81, 0x40), 0);
}

struct ReplaceCase {
  const char* name;
  const char* input;
  const char* expected;
  int blanked;  // characters and lone lead bytes made blank
};

// For example, "81 40" is no key, so both bytes become 20 and one blank is counted; a lead alone
// at the end becomes a single 20.
const ReplaceCase kCases[] = {
    {"EmptyLine", "", "", 0},
    {"Ascii", "'plain text 123'", "'plain text 123'", 0},
    {"LowLeadKeyFirst", "81 C8", "F8 A3", 0},
    {"LowLeadKeyLast", "9C 8F", "FA FD", 0},
    {"UserAreaKey", "A2 4D", "F9 C8", 0},
    {"LowTrailKey", "C5 48", "FA A1", 0},
    {"LateKeyWithLowLead", "81 8D", "FA ED", 0},
    {"Gb2312Unchanged", "B0 A1", "B0 A1", 0},
    {"CodesUnchanged", "F8 A3 FA FD", "F8 A3 FA FD", 0},
    {"PhoneticSymbolsUnchanged", "AD A2 AD CA", "AD A2 AD CA", 0},
    {"BothHighKeyNeverLookedUp", "DC B2", "DC B2", 0},
    {"UnknownLowLeadBlanked", "81 40", "20 20", 1},
    {"UnknownLowLeadUserAreaBlanked", "A8 40", "20 20", 1},
    {"UnknownLowTrailBlanked", "B0 40", "20 20", 1},
    {"AsciiTrailBlankedWithLead", "B0 'A'", "20 20", 1},
    {"SpaceTrailBlankedWithLead", "B0 20 'x'", "20 20 'x'", 1},
    {"Byte80IsSingle", "80 81 C8", "80 F8 A3", 0},
    {"LoneTrailingLead", "'abc' B0", "'abc' 20", 1},
    {"LoneTrailingLeadAfterCharacter", "B0 A1 81", "B0 A1 20", 1},
    {"ByteFFIsALead", "FF 40 'a'", "20 20 'a'", 1},
    {"MixedLine", "'a' 81 C8 B0 A1 'b' 81 40 'c'", "'a' F8 A3 B0 A1 'b' 20 20 'c'", 1},
    // Long runs take the eight-byte path; the walk must keep its place.
    {"LongGb2312ThenKey", "B0 A1 B0 A1 B0 A1 B0 A1 B0 A1 81 C8 'abcdefgh' 9C 8F",
     "B0 A1 B0 A1 B0 A1 B0 A1 B0 A1 F8 A3 'abcdefgh' FA FD", 0},
    {"OddAsciiThenCharacters", "'abcdefg' 81 C8 B0 A1 B0 A1 B0 A1 B0 A1 81 40",
     "'abcdefg' F8 A3 B0 A1 B0 A1 B0 A1 B0 A1 20 20", 1},
    {"HighWordAfterLoneLeadInsideWord", "'abcdefg' B0 'A' C0 C0 C0 C0 C0 C0 C0 C0 B0",
     "'abcdefg' 20 20 C0 C0 C0 C0 C0 C0 C0 C0 20", 2},
};

class ReplaceRareCharsTest : public ::testing::TestWithParam<ReplaceCase> {};

// Length is kept because a key becomes a two-byte code, an unknown character becomes two spaces,
// and a lone lead becomes one space.
TEST_P(ReplaceRareCharsTest, ReplacesAsListedAndKeepsLength) {
  // Static, so the map is built once for all the cases.
  static const RareCharMap map;
  std::string line = Bytes(GetParam().input);
  const std::size_t length = line.size();
  ReplaceRareChars(&line, map);
  EXPECT_EQ(Hex(line), Hex(Bytes(GetParam().expected)));
  EXPECT_EQ(line.size(), length);
}

TEST_P(ReplaceRareCharsTest, CountsWhatItBlanks) {
  static const RareCharMap map;
  const std::string line = Bytes(GetParam().input);
  // The third argument caps the examples collected (see CountBlankedChars below); the count must
  // match the case's blanked column.
  EXPECT_EQ(CountBlankedChars(line, map, 10).count, static_cast<std::uint64_t>(GetParam().blanked));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceRareCharsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// After the replacement every two-byte character has both bytes 0xA1 or
// more, whatever came in.
TEST(ReplaceRareChars, LeavesOnlyHighCharacters) {
  const RareCharMap map;
  std::string line;
  // Every lead from 80 to FF paired with 86 trails (0, 3, ..., 255), each pair followed by 'a' so
  // no lead can take the next pair's byte as its trail; 128 * 86 * 3 = 33024 bytes.
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int trail = 0; trail <= 0xFF; trail += 3) {
      line.push_back(static_cast<char>(lead));
      line.push_back(static_cast<char>(trail));
      line.push_back('a');
    }
  }
  const std::size_t length = line.size();
  ReplaceRareChars(&line, map);
  ASSERT_EQ(line.size(), length);
  // Bytes up to 0x80 are single; anything higher starts a pair, and after replacement both of its
  // bytes must be 0xA1 or more, while blanks (0x20) fall into the single branch.
  for (std::size_t i = 0; i < line.size();) {
    const unsigned char b = static_cast<unsigned char>(line[i]);
    if (b <= 0x80) {
      ++i;
      continue;
    }
    // Every lead in the built line has a following byte, so a pair never runs off the end.
    ASSERT_LT(i + 1, line.size());
    EXPECT_GE(b, 0xA1) << "at " << i;
    EXPECT_GE(static_cast<unsigned char>(line[i + 1]), 0xA1) << "at " << i;
    i += 2;
  }
}

// Counting B0 0A as a lone lead (1) gives 8140 (2), B040 (3), 8140 again with no new example (4),
// B00D (5) and B041 (6), while 81C8 is a key and is not counted.
TEST(CountBlankedChars, LinesAndExamples) {
  const RareCharMap map;
  // A lead byte before LF (or CR LF) is a lone lead; examples are the
  // distinct blanked characters in the order met, lone leads aside.
  const std::string text = Bytes("B0 0A 'a' 81 40 0D 0A 81 C8 B0 40 81 40 B0 0D 0A B0 41");
  const BlankedChars blanked = CountBlankedChars(text, map, 10);
  EXPECT_EQ(blanked.count, 6u);
  EXPECT_EQ(blanked.examples, (std::vector<std::uint16_t>{0x8140, 0xB040, 0xB00D, 0xB041}));
  // With a limit of 1, only the first example met, 8140, is kept.
  EXPECT_EQ(CountBlankedChars(text, map, 1).examples, std::vector<std::uint16_t>{0x8140});
  // The count is what the replacement blanks, and the text stays as it was.
  std::string replaced = text;
  // Works in place on a pointer and length across line ends; the lone B0 before the first LF
  // becomes a single 20 and the LF stays, while B0 0D is blanked as a pair.
  ReplaceRareCharsInLines(replaced.data(), replaced.size(), map);
  EXPECT_EQ(Hex(replaced), Hex(Bytes("20 0A 'a' 20 20 0D 0A F8 A3 20 20 20 20 20 20 0A 20 20")));
}

// A map built from other pairs replaces the default table entirely: 8140 now maps to F8A3, and
// 81C8, no longer known, is blanked.
TEST(RareCharMap, BuildsFromOtherPairs) {
  const RareCharPair pairs[] = {{0x8140, 0xF8A3}};
  const RareCharMap map(pairs);
  EXPECT_EQ(map.size(), 1u);
  std::string line = Bytes("81 40 81 C8");
  ReplaceRareChars(&line, map);
  EXPECT_EQ(Hex(line), "F8 A3 20 20");
}

// The reader's codes read back as the characters they stand for.
TEST(RestoreRareChars, EveryCodeGivesItsKeyBack) {
  const RareCharMap map;
  for (const RareCharPair& pair : kRareCharTable) {
    // The key sits between two ASCII bytes, so the replacement and the restore see it mid-line.
    std::string text = {'a', static_cast<char>(pair.key >> 8), static_cast<char>(pair.key & 0xFF), 'b'};
    const std::string original = text;
    ReplaceRareChars(&text, map);
    // Text that comes back unchanged means the key was not re-coded, as for DCB2 in the cases
    // above.
    if (text == original) {
      // A key of two bytes 0xA1 or more is never re-coded: its code stays
      // a character of its own.
      const std::string code = {static_cast<char>(pair.code >> 8), static_cast<char>(pair.code & 0xFF)};
      EXPECT_EQ(RestoreRareChars(code), code) << std::hex << pair.key;
      continue;
    }
    // Restoring must give back the whole original, ASCII neighbours included.
    EXPECT_EQ(RestoreRareChars(text), original) << std::hex << pair.key;
  }
}

// RestoreRareChars steps through whole characters from the start, so code bytes count only where a
// character begins.
TEST(RestoreRareChars, WalksCharactersFromTheStart) {
  const struct {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"code", "\xF8\xA3", "\x81\xC8"},
      {"CodeAfterAChineseCharacter", "\xD6\xD0\xF8\xA3", "\xD6\xD0\x81\xC8"},
      // B0 F8 is one character: the A3 after it begins no code.
      {"TrailByteF8", "\xB0\xF8\xA3", "\xB0\xF8\xA3"},
      {"LoneLeadAtTheEnd", "x\xF8", "x\xF8"},
      {"UserAreaOutsideTheTable", "\xF8\xA6\xFE\xFE", "\xF8\xA6\xFE\xFE"},
      {"Ascii", "abc\r", "abc\r"},
  };
  for (const auto& c : cases) EXPECT_EQ(RestoreRareChars(c.in), c.out) << c.name;
}

}  // namespace
}  // namespace vellumtide
