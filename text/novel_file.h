// A novel file converted into a .kyd e-book in one call that does all the
// text layer does (reading a novel for its measures is OpenNovelSource, in
// text/novel_source.h).
//
//   NovelConverter converter(map);                // one for a batch
//   NovelConversion done = converter.Convert(path);
//   if (done.ok() && done.text.losses.any()) ...say how many were lost...
#ifndef VELLUMTIDE_TEXT_NOVEL_FILE_H_
#define VELLUMTIDE_TEXT_NOVEL_FILE_H_

#include <cstddef>
#include <string>

#include "kyd/kyd_writer.h"
#include "kyd/rare_chars.h"
#include "kyd/scramble.h"
#include "text/chapters.h"
#include "text/novel_decoder.h"

namespace vellumtide {

struct NovelConversion {
  // The .kyd file written, or why not; kyd.chapters are the chapters in
  // its table.
  KydWriteResult kyd;
  // What decoding found (its gbk is released); when its status is not OK
  // the file could not be read as a text, and kyd.status says so too.
  DecodedText text;
  ChapterRuleUsed chapter_rule = ChapterRuleUsed::kNone;
  // Headings found; kyd.chapters_left_out of them did not fit the table.
  std::size_t chapters_found = 0;

  bool ok() const { return kyd.ok(); }
};

// Converts novel files into .kyd files beside them, reusing its buffers
// and converters from file to file. Not for use from several threads at
// once.
class NovelConverter {
 public:
  // REQUIRES: `map` outlives the converter.
  explicit NovelConverter(const RareCharMap& map, DecodeOptions options = {}, ChapterRule rule = ChapterRule(),
                          ScrambleClock clock = ScrambleClock::System());

  // Decodes the file at `path`, finds its chapters and writes
  // KydOutputPath(path) as KydBatchWriter does. A GBK file with "$" lines
  // gives the same bytes as KydBatchWriter::Write.
  NovelConversion Convert(const std::string& path);

 private:
  NovelDecoder decoder_;
  ChapterRule rule_;
  KydBatchWriter writer_;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_TEXT_NOVEL_FILE_H_
