// KydWriter: turns one GBK text file into one stored .kyd e-book file in the
// same folder. Every line passes LineNormaliser and ReplaceRareChars, lines
// starting with "$" become chapters, and the plain layout is assembled and
// scrambled in memory; only the stored form ever reaches the disk, through a
// temporary file renamed over the output.
//
// Typical use (a page that owns one map for all its conversions):
//
//   RareCharMap map_;                          // member, built once
//   KydWriteResult r = KydWriter(path, map_);  // real clock
//   if (!r.ok()) ...;                          // r.failure and r.status say why
#ifndef VELLUMTIDE_KYD_KYD_WRITER_H_
#define VELLUMTIDE_KYD_KYD_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/large_buffer.h"
#include "base/status.h"
#include "kyd/kyd_layout.h"
#include "kyd/rare_chars.h"
#include "kyd/scramble.h"

namespace vellumtide {

// Why a conversion failed.
enum class KydFailure {
  kNone,         // it did not
  kNoInput,      // the input path is empty
  kCannotRead,   // the input could not be read; status names it
  kInputIsBook,  // the input is a stored .kyd book, not a text; status names it
  kNoMemory,     // the text did not fit in memory
  kCannotWrite,  // the output could not be written; status names it
};

// The outcome of one conversion.
struct KydWriteResult {
  KydFailure failure = KydFailure::kNone;
  // OK when the stored .kyd file has been written; otherwise the reason,
  // about the file named in its path().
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
  // After a success: the input's length in bytes (of the GBK text given to
  // WriteText) and that of its text, the bytes before the first 0x1A, which
  // ends it (what follows is in no book). Equal when no 0x1A came.
  std::uint64_t input_length = 0;
  std::uint64_t text_length = 0;

  bool ok() const { return status.ok(); }
};

// Converts the text file at `path` into PathBase(path) + ".kyd", with the
// file title taken from the same name (see KydFileTitle), the characters
// re-coded through `map` and the stored form made for the time `clock`
// reads once. Any failure (empty path, unreadable input, output that cannot
// be written or renamed into place) leaves a previous file of the output's
// name untouched and no temporary file behind. An input that is itself a
// stored .kyd file (IsStoredKyd) is refused with kInputIsBook, so a book is
// never read as a text and replaced. Any other input is read completely
// before the output is replaced, so a text named "x.kyd" is converted onto
// itself.
KydWriteResult KydWriter(const std::string& path, const RareCharMap& map,
                         const ScrambleClock& clock = ScrambleClock::System());

// Returns the result of a conversion of `path` refused because the input is
// a stored .kyd file (kInputIsBook).
KydWriteResult InputIsBookResult(const std::string& path);

// Converts one file after another with the same buffers, so that a batch
// of files does not allocate and fault in fresh memory for each one. The
// buffers keep the size of the largest file converted until the writer
// goes. Not for use from several threads at once.
class KydBatchWriter {
 public:
  // REQUIRES: `map` outlives the writer.
  explicit KydBatchWriter(const RareCharMap& map, ScrambleClock clock = ScrambleClock::System());
  ~KydBatchWriter();
  KydBatchWriter(const KydBatchWriter&) = delete;
  KydBatchWriter& operator=(const KydBatchWriter&) = delete;

  // Converts `path` exactly as KydWriter does, reading the clock once.
  KydWriteResult Write(const std::string& path);

  // Converts `text`, the GBK text of the file at `path` (decoded from it),
  // as Write converts the file's bytes, into the same output; with
  // `heading_lines`, those lines are the chapters (see ConvertText).
  KydWriteResult WriteText(const std::string& path, std::string_view text,
                           const std::vector<std::size_t>* heading_lines = nullptr);

 private:
  // Converts `text` (the input's bytes when null, read first) for `path`,
  // less the handling of memory exhaustion.
  KydWriteResult Convert(const std::string& path, const std::string_view* text,
                         const std::vector<std::size_t>* heading_lines);
  static KydWriteResult OutOfMemory(const std::string& path);

  const RareCharMap& map_;
  ScrambleClock clock_;
  LargeBuffer input_;  // the input's bytes, not cleared between files
  std::size_t input_size_ = 0;
  KydContent book_;  // room for the stored form's head, then the content
};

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
