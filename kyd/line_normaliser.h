// Phonetic runs: a line may mark phonetic transcriptions between four-fold
// bracket markers ("[[[[" or "((((" to open, "]]]]" or "))))" to close),
// spelled with ASCII stand-ins. LineNormaliser shrinks every marker to one
// bracket and re-codes the bytes of each run through the run's table, into
// a phonetic letter (one ASCII byte) or a symbol (0xAD and a second byte).
#ifndef VELLUMTIDE_KYD_LINE_NORMALISER_H_
#define VELLUMTIDE_KYD_LINE_NORMALISER_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vellumtide {

// One entry of a run's table: an input byte below 0x80 and what it becomes.
// An output above 0x80 is written after the symbol lead byte kSymbolLead.
struct PhoneticPair {
  unsigned char in;
  unsigned char out;
};

inline constexpr unsigned char kSymbolLead = 0xAD;

// The table of runs opened by "[[[[" and of runs opened by "((((".
extern const std::array<PhoneticPair, 44> kSquareBracketTable;
extern const std::array<PhoneticPair, 45> kParenthesisTable;

// Writes the converted form of `line` (a line without its line end) to
// `out` and returns the number of bytes written, never more than
// 2 * line.size(). Each line starts outside any run; a run still open at the
// end simply ends. A byte above 0x80 and the byte after it are one character
// and are copied whole, so a marker starting on a trail byte is not seen.
// REQUIRES: `out` has room for 2 * line.size() bytes and does not overlap
// `line`.
std::size_t NormaliseLineTo(std::string_view line, char* out);

// Copies `text` up to, not including, its first LF (all of it when it has
// none) to `out` and returns that length. Sets `*first_bracket` to a
// position at or before the first bracket byte of the bytes copied, or to
// their length when they hold none (then they are their own converted
// form).
// REQUIRES: `out` has room for text.size() bytes (bytes after the LF may be
// written too) and does not overlap `text`.
std::size_t CopyLineTo(std::string_view text, char* out, std::size_t* first_bracket);

// Converts `line`, which CopyLineTo has just copied to `out` and found its
// first bracket byte at or after `first_bracket` in, and returns the converted
// length: the same bytes as NormaliseLineTo writes, rewriting only from the
// first marker on. REQUIRES: `out` has room for 2 * line.size() bytes.
std::size_t NormaliseCopiedLine(std::string_view line, std::size_t first_bracket, char* out);

// Rewrites `*line` as NormaliseLineTo converts it. An empty line stays
// empty.
void LineNormaliser(std::string* line);

}  // namespace vellumtide

#endif  // VELLUMTIDE_KYD_LINE_NORMALISER_H_
