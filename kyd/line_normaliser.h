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

#include "base/line_reader.h"

namespace vellumtide {

// A stand-in byte (below 0x80) and what it becomes inside a run opened by
// "[[[[" and inside a run opened by "((((": a phonetic letter, or the second
// byte (above 0x80) of a symbol written after the lead byte kSymbolLead; 0
// where the byte stays as it is in that kind of run.
struct PhoneticEntry {
  unsigned char in;
  unsigned char square;
  unsigned char paren;
};

inline constexpr unsigned char kSymbolLead = 0xAD;

// Every stand-in byte of either kind of run, ascending.
extern const std::array<PhoneticEntry, 50> kPhoneticTable;

// Writes the converted form of `line` (a line without its line end) to
// `out` and returns the number of bytes written, never more than
// 2 * line.size(). Each line starts outside any run; a run still open at the
// end simply ends. A byte above 0x80 and the byte after it are one character
// and are copied whole, so a marker starting on a trail byte is not seen.
// REQUIRES: `out` has room for 2 * line.size() bytes and does not overlap
// `line`.
std::size_t NormaliseLineTo(std::string_view line, char* out);

// The bytes a marker can begin with ("[", "]", "(", ")"), and "Y" and "_",
// which come with them in a test that costs two vector comparisons: "(" and
// ")" are 0x28 and 0x29; "[" and "]" are 0x5B and 0x5D, which with bits 1
// and 2 set give 0x5F. A line without any of them is its own converted form.
inline constexpr BytePattern kMarkerBytes{0xFE, 0x28, 0x06, 0x5F};

// Converts `line`, which has just been copied to `out` (as
// LineReader::CopyNext does) and holds no bracket byte before
// `first_bracket`, and returns the converted length: the same bytes as
// NormaliseLineTo writes, rewriting only from the first marker on.
// REQUIRES: `out` has room for 2 * line.size() bytes.
std::size_t NormaliseCopiedLine(std::string_view line, std::size_t first_bracket, char* out);

// Rewrites `*line` as NormaliseLineTo converts it. An empty line stays
// empty.
void LineNormaliser(std::string* line);

}  // namespace vellumtide

#endif  // VELLUMTIDE_KYD_LINE_NORMALISER_H_
