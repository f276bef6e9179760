/*
 * Converts between GBK and UTF-8 through IconvConverter and walks GBK bytes as one- and two-byte
 * characters to trim blanks and cut at character boundaries. GbkToUtf8Lossy decodes through
 * AppendGbkAsUtf8, which can also be called directly with a converter that is kept open across
 * calls. After each undecodable spot, AppendGbkAsUtf8 uses UndecodableLength to decide how far to
 * skip before decoding resumes.
 */
#include "kyd/gbk_text.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "base/iconv_converter.h"

namespace vellumtide {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Returns how many bytes of `gbk` (which starts with a byte that does not
// decode) make up the character to show as one U+FFFD.
std::size_t UndecodableLength(std::string_view gbk) {
  // Requires a non-empty `gbk`. For example, 0x81 0x30 has a trail byte below 0x40, so only 0x81
  // is replaced and 0x30 is decoded next as '0'.
  const unsigned char lead = static_cast<unsigned char>(gbk[0]);
  if (lead < 0x81 || lead > 0xFE || gbk.size() < 2) return 1;
  const unsigned char trail = static_cast<unsigned char>(gbk[1]);
  return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

}  // namespace

std::string NameToGbk(std::string_view name) {
  if (!IsValidUtf8(name)) return std::string(name);
  IconvConverter converter("GBK", "UTF-8");
  if (!converter.valid()) return std::string(name);
  std::string gbk;
  std::string_view rest = name;
  while (!rest.empty()) {
    // The loop relies on Convert leaving `rest` at the character where it stopped. ScanUtf8 then
    // skips exactly that one character, so each '?' stands for one character.
    if (converter.Convert(&rest, &gbk) == 0) break;
    // The input is valid UTF-8, so what stopped the conversion is a
    // character that GBK lacks.
    gbk.push_back('?');
    rest.remove_prefix(ScanUtf8(rest).length);
  }
  return gbk;
}

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
  IconvConverter converter("UTF-8", "GBK");
  if (!converter.valid()) return std::nullopt;
  std::string utf8;
  // Unlike the lossy decoders, any stop of Convert rejects the whole input.
  if (converter.Convert(&gbk, &utf8) != 0) return std::nullopt;
  return utf8;
}

void AppendGbkAsUtf8(IconvConverter* converter, std::string_view gbk, std::string* utf8) {
  if (converter == nullptr || !converter->valid()) {
    // Without a converter each byte is handled alone, so a two-byte GBK character becomes two
    // U+FFFD.
    for (char c : gbk) {
      if (static_cast<unsigned char>(c) < 0x80) {
        utf8->push_back(c);
      } else {
        *utf8 += kReplacement;
      }
    }
    return;
  }
  while (!gbk.empty()) {
    if (converter->Convert(&gbk, utf8) == 0) break;
    *utf8 += kReplacement;
    gbk.remove_prefix(UndecodableLength(gbk));
  }
}

std::string GbkToUtf8Lossy(std::string_view gbk) {
  std::string utf8;
  IconvConverter converter("UTF-8", "GBK");
  // A two-byte GBK character becomes three UTF-8 bytes, so 1.5 times the input size holds text
  // made of such characters without growing. The converter's validity is left for AppendGbkAsUtf8
  // to check.
  utf8.reserve(gbk.size() + gbk.size() / 2);
  AppendGbkAsUtf8(&converter, gbk, &utf8);
  return utf8;
}

std::string_view TrimGbkBlanks(std::string_view line) {
  const auto* p = reinterpret_cast<const unsigned char*>(line.data());
  const std::size_t n = line.size();
  auto single_blank = [](unsigned char b) { return b == ' ' || b == '\t' || b == '\r'; };
  auto wide_blank = [&](std::size_t i) { return p[i] == 0xA1 && i + 1 < n && p[i + 1] == 0xA1; };
  std::size_t start = 0;
  while (start < n && (single_blank(p[start]) || wide_blank(start))) start += single_blank(p[start]) ? 1 : 2;
  std::size_t end = start;
  for (std::size_t i = start; i < n;) {
    if (single_blank(p[i])) {
      ++i;
    } else if (wide_blank(i)) {
      i += 2;
    } else {
      // For example, with B0 A1 A1 A1, B0 A1 is walked as one character and ends the content, so
      // its A1 trail is never paired into a blank, and the final A1 A1 is trimmed.
      i += p[i] > 0x80 && i + 1 < n ? 2 : 1;
      end = i;
    }
  }
  return line.substr(start, end - start);
}

std::string_view CutAtCharacter(std::string_view gbk, std::size_t limit) {
  if (gbk.size() <= limit) return gbk;
  std::size_t end = 0;
  while (end < gbk.size()) {
    const auto b = static_cast<unsigned char>(gbk[end]);
    const std::size_t width = b >= 0x81 && b <= 0xFE && end + 1 < gbk.size() ? 2 : 1;
    // For example, with 'a' B0 A1 and limit 2, 'a' fits but the two-byte character would end at 3,
    // so one byte is kept.
    if (end + width > limit) break;
    end += width;
  }
  return gbk.substr(0, end);
}

}  // namespace vellumtide
