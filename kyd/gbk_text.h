// Conversions between the GBK bytes the reader uses and the UTF-8 of file
// names and terminals on this system, through the C library's iconv.
#ifndef VELLUMTIDE_KYD_GBK_TEXT_H_
#define VELLUMTIDE_KYD_GBK_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

namespace vellumtide {

// Returns whether `bytes` is well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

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

// Returns the length of the longest start of `gbk` of at most `most` bytes
// that ends after a whole character: a lead byte 0x81..0xFE with the byte
// after it is one character, every other byte one on its own.
std::size_t WholeGbkPrefix(std::string_view gbk, std::size_t most);

}  // namespace vellumtide

#endif  // VELLUMTIDE_KYD_GBK_TEXT_H_
