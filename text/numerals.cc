/*
 * Turns a chapter number written in UTF-8 into its value. The first character picks the reading. A
 * Roman letter means Roman numerals. Otherwise, any Chinese unit (十, 百, 千, 万) anywhere means a
 * positional Chinese numeral. Otherwise the string is read digit by digit, mixing ASCII,
 * full-width and Chinese digits. An invalid UTF-8 sequence, an empty string or any other character
 * gives nothing.
 */
#include "text/numerals.h"

#include <vector>

#include "base/utf8.h"

namespace vellumtide {
namespace {

// Upper bound on accepted values. Both the Chinese and the digit-by-digit readings return nothing
// as soon as they pass it.
constexpr std::int64_t kLimit = 1'000'000'000;

// Returns the digit value of `c` (0 to 9), or -1.
int DigitValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= U'０' && c <= U'９') return static_cast<int>(c - U'０');
  switch (c) {
    case U'零': case U'〇': return 0;
    case U'一': case U'壹': return 1;
    case U'二': case U'两': case U'贰': case U'兩': case U'貳': return 2;
    case U'三': case U'叁': case U'參': return 3;
    case U'四': case U'肆': return 4;
    case U'五': case U'伍': return 5;
    case U'六': case U'陆': case U'陸': return 6;
    case U'七': case U'柒': return 7;
    case U'八': case U'捌': return 8;
    case U'九': case U'玖': return 9;
    default: return -1;
  }
}

// Returns the value of a Chinese unit below 万 (十, 百, 千), or 0.
int SmallUnit(char32_t c) {
  switch (c) {
    case U'十': case U'拾': return 10;
    case U'百': case U'佰': return 100;
    case U'千': case U'仟': return 1000;
    default: return 0;
  }
}

bool IsTenThousand(char32_t c) { return c == U'万' || c == U'萬'; }

int RomanValue(char32_t c) {
  // Setting bit 0x20 folds ASCII capitals to lower case, so 'X' and 'x' both give 10.
  switch (c | 0x20) {  // either case
    case 'i': return 1;
    case 'v': return 5;
    case 'x': return 10;
    case 'l': return 50;
    case 'c': return 100;
    case 'd': return 500;
    case 'm': return 1000;
    default: return 0;
  }
}

// Subtractive reading: a letter followed by a larger one is subtracted. For "XIV", X gives +10, I
// (before V) gives −1 and V gives +5, totalling 14.
std::optional<std::int64_t> ParseRoman(const std::vector<char32_t>& chars) {
  std::int64_t value = 0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const int v = RomanValue(chars[i]);
    if (v == 0) return std::nullopt;
    const int next = i + 1 < chars.size() ? RomanValue(chars[i + 1]) : 0;
    value += next > v ? -v : v;
  }
  if (value <= 0) return std::nullopt;
  return value;
}

// Positional Chinese numerals: 一千二百零五, 十二, 两万三千.
std::optional<std::int64_t> ParseChinese(const std::vector<char32_t>& chars) {
  std::int64_t total = 0, section = 0;
  int digit = -1;
  for (char32_t c : chars) {
    if (const int d = DigitValue(c); d >= 0) {
      digit = d;
    } else if (const int unit = SmallUnit(c); unit > 0) {
      // A unit with no digit before it counts one of itself, so 十二 is 1×10 + 2 = 12.
      section += (digit < 0 ? 1 : digit) * unit;
      digit = -1;
    } else if (IsTenThousand(c)) {
      section += digit < 0 ? 0 : digit;
      // A bare 万 counts as 一万. Otherwise, for 两万三千, 两 makes section 2, total becomes 20000, and 三千
      // then adds 3000, giving 23000.
      if (section == 0) section = 1;
      total += section * 10000;
      section = 0;
      digit = -1;
    } else {
      return std::nullopt;
    }
    if (total + section > kLimit) return std::nullopt;
  }
  // A trailing digit adds its own value. For 一千二百零五, the section is 1200 when 零 then 五 leave digit
  // 5, giving 1205.
  return total + section + (digit < 0 ? 0 : digit);
}

}  // namespace

std::optional<std::int64_t> ParseNumeral(std::string_view utf8) {
  std::vector<char32_t> chars;
  for (std::size_t i = 0; i < utf8.size();) {
    const Utf8Sequence sequence = ScanUtf8(utf8.substr(i));
    if (!sequence.valid) return std::nullopt;
    chars.push_back(DecodeUtf8(utf8.data() + i, sequence.length));
    i += sequence.length;
  }
  if (chars.empty()) return std::nullopt;
  // Only the first character is tested, so a string starting with a Roman letter must be Roman
  // throughout.
  if (RomanValue(chars[0]) != 0) return ParseRoman(chars);

  bool units = false;
  for (char32_t c : chars) units = units || SmallUnit(c) > 0 || IsTenThousand(c);
  if (units) return ParseChinese(chars);
  // Digits one by one: 12, １２, 一二, 一〇五.
  std::int64_t value = 0;
  for (char32_t c : chars) {
    const int d = DigitValue(c);
    if (d < 0) return std::nullopt;
    value = value * 10 + d;
    if (value > kLimit) return std::nullopt;
  }
  return value;
}

}  // namespace vellumtide
