// KydWriter: turns one GBK text file into one stored .kyd e-book file in the
// same folder. Every line passes LineNormaliser and ReplaceRareChars, lines
// starting with "$" become chapters, and the plain layout is assembled and
// scrambled in memory; only the stored form ever reaches the disk, through a
// temporary file renamed over the output.
//
// Typical use (a page that owns one map for all its conversions):
//
//   RareCharMap map_;                       // member, built once
//   KydWriteResult r = KydWriter(path, map_);  // real clock
//   if (!r.ok()) ShowMessage("创建失败!");      // r.status.message() says why
#ifndef VELLUMTIDE_KYD_KYD_WRITER_H_
#define VELLUMTIDE_KYD_KYD_WRITER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/status.h"
#include "kyd/rare_chars.h"
#include "kyd/scramble.h"

namespace vellumtide {

// The outcome of one conversion.
struct KydWriteResult {
  // OK when the stored .kyd file has been written; otherwise the reason.
  Status status;
  // The .kyd path written (or that would have been written); empty only for
  // an empty input path.
  std::string output_path;
  // Chapters in the file's table (1 to 255) after a success.
  int chapters = 0;
  // Chapters found in the text but left out of the table: beyond the 255th,
  // or starting too far into the file for a 3-byte position. Their text is
  // still in the content.
  int chapters_left_out = 0;
  // The time t the stored form was made with.
  std::uint32_t time = 0;

  bool ok() const { return status.ok(); }
};

// Converts the text file at `path` into PathBase(path) + ".kyd", with the
// file title taken from the same name (see KydFileTitle), the characters
// re-coded through `map` and the stored form made for the time `clock`
// reads once. Any failure (empty path, unreadable input, output that cannot
// be written or renamed into place) leaves a previous file of the output's
// name untouched and no temporary file behind. The input is read completely
// before the output is replaced, so an input named "x.kyd" is converted
// onto itself.
KydWriteResult KydWriter(const std::string& path, const RareCharMap& map,
                         const ScrambleClock& clock = ScrambleClock::System());

// Returns the output path for the input `path`: the path less the extension
// of its final component, then ".kyd" ("/books/my.books/novel" gives
// "/books/my.books/novel.kyd").
std::string KydOutputPath(std::string_view path);

// Returns the file title bytes for the input `path` before they are cut to
// the 32-byte title field: the final component less its extension,
// converted from UTF-8 to GBK when it is valid UTF-8 (a character GBK lacks
// becomes "?"), else its bytes unchanged.
std::string KydFileTitle(std::string_view path);

}  // namespace vellumtide

#endif  // VELLUMTIDE_KYD_KYD_WRITER_H_
