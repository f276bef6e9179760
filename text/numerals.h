// Numbers as chapter headings write them: Arabic digits (ASCII or
// full-width), Chinese numerals, Roman numerals.
#ifndef VELLUMTIDE_TEXT_NUMERALS_H_
#define VELLUMTIDE_TEXT_NUMERALS_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace vellumtide {

// Returns the value of `utf8`, a number written with ASCII or full-width
// digits ("12", "１２"), Chinese numerals ("十二", "一百零五", "两千",
// "一二", "壹佰"), or Roman numerals ("XII", "iv"); nothing when it is
// none of these or above a billion.
std::optional<std::int64_t> ParseNumeral(std::string_view utf8);

}  // namespace vellumtide

#endif  // VELLUMTIDE_TEXT_NUMERALS_H_
