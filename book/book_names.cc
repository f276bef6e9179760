/*
 * Builds book file names and GBK titles from a novel's name, and recognises them again when a
 * folder is surveyed. Names and titles share the padding of PaddedNumber and the separator rule of
 * NumberSeparator, so HasBookFileName and TitleNamesNovel accept what BookFileName and BookTitle
 * produce.
 */
#include "book/book_names.h"

#include <algorithm>

#include "kyd/gbk_text.h"
#include "kyd/kyd_layout.h"

namespace vellumtide {
namespace {

constexpr std::string_view kExtension = ".kyd";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit); }

// What goes between a novel's name and a book's number.
std::string_view NumberSeparator(std::string_view novel_name) {
  // A trailing digit would run into the number: book 1 of 3 of "剑来2" becomes "剑来2-01", not
  // "剑来201".
  return !novel_name.empty() && IsDigit(novel_name.back()) ? "-" : "";
}

// Returns `k` in decimal, padded with zeros to as many digits as `count`
// and to two at least.
std::string PaddedNumber(std::size_t k, std::size_t count) {
  std::string number = std::to_string(k);
  // Book 3 of 12 gives "03", book 7 of 150 gives "007", and book 1 of 5 still gives "01".
  const std::size_t width = std::max<std::size_t>(std::to_string(count).size(), 2);
  if (number.size() < width) number.insert(0, width - number.size(), '0');
  return number;
}

}  // namespace

std::string BookFileName(std::string_view novel_name, std::size_t k, std::size_t count) {
  std::string name(novel_name);
  if (count > 1) {
    name += NumberSeparator(novel_name);
    name += PaddedNumber(k, count);
  }
  name += kExtension;
  return name;
}

std::string BookTitle(std::string_view novel_name, std::size_t k, std::size_t count) {
  const std::string name = NameToGbk(novel_name);
  if (count <= 1) return std::string(CutAtCharacter(name, kKydTitleFieldSize));
  const std::string suffix = "(" + PaddedNumber(k, count) + "/" + PaddedNumber(count, count) + ")";
  // For book 3 of 12 the suffix "(03/12)" takes 7 bytes, leaving 25 for the name. min keeps the
  // subtraction from wrapping.
  const std::size_t room = kKydTitleFieldSize - std::min(suffix.size(), kKydTitleFieldSize);
  return std::string(CutAtCharacter(name, room)) + suffix;
}

bool HasBookFileName(std::string_view file_name, std::string_view novel_name) {
  if (!file_name.starts_with(novel_name) || !file_name.ends_with(kExtension)) return false;
  // For novel "x.ky" and file "x.kyd" both tests above pass, but the name is too short, and the
  // substr length below would wrap.
  if (file_name.size() < novel_name.size() + kExtension.size()) return false;
  std::string_view number = file_name.substr(novel_name.size(), file_name.size() - novel_name.size() - kExtension.size());
  if (number.empty()) return true;
  const std::string_view separator = NumberSeparator(novel_name);
  if (!number.starts_with(separator)) return false;
  number.remove_prefix(separator.size());
  return AllDigits(number);
}

bool TitleNamesNovel(std::string_view title, std::string_view novel_name) {
  // This bound also keeps the room computed below from wrapping.
  if (title.size() > kKydTitleFieldSize) return false;
  const std::string name = NameToGbk(novel_name);
  if (title == CutAtCharacter(name, kKydTitleFieldSize)) return true;
  // The title a plain conversion of NAME.txt gives: the first 32 bytes.
  if (title == std::string_view(name).substr(0, kKydTitleFieldSize)) return true;
  // "(k/count)" after the name, cut to leave it room.
  if (!title.ends_with(')')) return false;
  const std::size_t open = title.rfind('(');
  if (open == std::string_view::npos) return false;
  // For "剑来(03/12)" in GBK, open is 4 and numbers is "03/12".
  const std::string_view numbers = title.substr(open + 1, title.size() - open - 2);
  const std::size_t slash = numbers.find('/');
  if (slash == std::string_view::npos || !AllDigits(numbers.substr(0, slash)) ||
      !AllDigits(numbers.substr(slash + 1))) {
    return false;
  }
  // The suffix, parentheses included, is 7 bytes in that example, so the name part must equal the
  // name cut to 25 bytes, as BookTitle cut it.
  const std::size_t room = kKydTitleFieldSize - (title.size() - open);
  return title.substr(0, open) == CutAtCharacter(name, room);
}

}  // namespace vellumtide
