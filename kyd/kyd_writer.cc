#include "kyd/kyd_writer.h"

#include <utility>

#include "base/file_io.h"
#include "base/path_rules.h"
#include "kyd/gbk_text.h"
#include "kyd/kyd_layout.h"

namespace vellumtide {

std::string KydOutputPath(std::string_view path) { return PathBase(path) + ".kyd"; }

std::string KydFileTitle(std::string_view path) {
  const std::string base = PathBase(path);
  return NameToGbk(FileNameOf(base));
}

KydWriteResult KydWriter(const std::string& path, const RareCharMap& map, const ScrambleClock& clock) {
  KydWriteResult result;
  if (path.empty()) {
    result.status = Status::Error("no input file given");
    return result;
  }
  result.output_path = KydOutputPath(path);

  KydContent book;
  {
    std::string text;
    Status status = ReadWholeFile(path, &text);
    if (!status.ok()) {
      result.status = Status::Error("cannot read " + status.message());
      return result;
    }
    ConvertText(text, map, &book);
  }  // the input's bytes are no longer needed

  ChapterTableInfo info;
  std::string head = EncodeLayoutHead(book, KydFileTitle(path), &info);
  // The stored form is the scramble header, then the plain layout: build it
  // in the content's own buffer.
  std::string stored = std::move(book.content);
  head.insert(0, kScrambleHeaderSize, '\0');
  stored.insert(0, head);
  result.time = clock.Now();
  ScrambleInPlace(&stored, result.time);

  Status status = ReplaceFileAtomically(result.output_path, stored);
  if (!status.ok()) {
    result.status = Status::Error("cannot write " + status.message());
    return result;
  }
  result.chapters = info.written;
  result.chapters_left_out = info.left_out;
  return result;
}

}  // namespace vellumtide
