// Conversions between the GBK bytes the reader uses and the UTF-8 of file
// names and terminals on this system, through the C library's iconv.
#ifndef VELLUMTIDE_KYD_GBK_TEXT_H_
#define VELLUMTIDE_KYD_GBK_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

#include "base/iconv_converter.h"
#include "base/utf8.h"

namespace vellumtide {

// Returns `name` as GBK bytes for the reader: a name that is valid UTF-8 is
// converted, each character GBK lacks becoming "?"; any other name is
// returned unchanged, as it is taken to be GBK already.
std::string NameToGbk(std::string_view name);

// Returns `gbk` decoded to UTF-8, or nothing when some of it does not
// decode.
std::optional<std::string> GbkToUtf8(std::string_view gbk);

// Returns `gbk` decoded to UTF-8, each character or byte that does not
// decode shown as U+FFFD.
std::string GbkToUtf8Lossy(std::string_view gbk);

// Appends `gbk` decoded as GbkToUtf8Lossy decodes it to `*utf8`, through
// `converter` (GBK to UTF-8, kept open for many calls; null or invalid
// when the system lacks it: then every byte above 0x7F shows as U+FFFD).
void AppendGbkAsUtf8(IconvConverter* converter, std::string_view gbk, std::string* utf8);

// Returns `line` (GBK, without its line end) less its leading and trailing
// blanks: spaces, tabs, CRs and ideographic spaces (A1 A1). Characters are
// walked from the start, so a trail byte never counts as a blank.
std::string_view TrimGbkBlanks(std::string_view line);

// Returns the longest start of the GBK string `gbk` of at most `limit`
// bytes that ends after a whole character: a lead byte 0x81..0xFE with the
// byte after it is one character, every other byte one on its own.
std::string_view CutAtCharacter(std::string_view gbk, std::size_t limit);

}  // namespace vellumtide

#endif  // VELLUMTIDE_KYD_GBK_TEXT_H_
