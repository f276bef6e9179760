/*
 * Converts text files into scrambled .kyd books and writes them. KydBatchWriter keeps its input
 * and content buffers as members across calls, so a batch reuses their memory. Convert reads or
 * takes the text and refuses a stored book. It converts the lines behind kFrontRoom bytes of room,
 * puts the scramble header and head in front of the content, scrambles the run in place and
 * replaces the output file. Write and WriteText turn an allocation failure into a kNoMemory
 * result.
 */
#include "kyd/kyd_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "base/file_io.h"
#include "base/path_rules.h"
#include "kyd/gbk_text.h"
#include "kyd/kyd_layout.h"
#include "kyd/kyd_reader.h"

namespace vellumtide {
namespace {

// Room kept in front of the content for the scramble header and the layout
// up to the content; a larger table makes room by moving the content.
constexpr std::size_t kFrontRoom = 16 * 1024;

}  // namespace

std::string KydOutputPath(std::string_view path) { return PathBase(path) + ".kyd"; }

std::string KydFileTitle(std::string_view path) {
  const std::string base = PathBase(path);
  // A UTF-8 file name is converted to GBK, and any other name keeps its bytes, as NameToGbk does.
  return NameToGbk(FileNameOf(base));
}

KydWriteResult InputIsBookResult(const std::string& path) {
  KydWriteResult result;
  result.output_path = KydOutputPath(path);
  result.failure = KydFailure::kInputIsBook;
  result.status = Status::InvalidArgument(path, "is a .kyd book, not a text");
  return result;
}

KydBatchWriter::KydBatchWriter(const RareCharMap& map, ScrambleClock clock) : map_(map), clock_(clock) {}

KydBatchWriter::~KydBatchWriter() = default;

KydWriteResult KydBatchWriter::Write(const std::string& path) {
  try {
    return Convert(path, nullptr, nullptr);
  } catch (const std::bad_alloc&) {
    return OutOfMemory(path);
  }
}

KydWriteResult KydBatchWriter::WriteText(const std::string& path, std::string_view text,
                                         const std::vector<std::size_t>* heading_lines) {
  try {
    return Convert(path, &text, heading_lines);
  } catch (const std::bad_alloc&) {
    return OutOfMemory(path);
  }
}

KydWriteResult KydBatchWriter::OutOfMemory(const std::string& path) {
  KydWriteResult result;
  // An empty path yields no output path, matching Convert's no-input case.
  result.output_path = path.empty() ? std::string() : KydOutputPath(path);
  result.failure = KydFailure::kNoMemory;
  result.status = Status::FromErrno(path, ENOMEM);
  return result;
}

KydWriteResult KydBatchWriter::Convert(const std::string& path, const std::string_view* text,
                                       const std::vector<std::size_t>* heading_lines) {
  KydWriteResult result;
  if (path.empty()) {
    result.failure = KydFailure::kNoInput;
    result.status = Status::InvalidArgument("", "no input file given");
    return result;
  }
  result.output_path = KydOutputPath(path);

  if (text == nullptr) {
    Status status = ReadWholeFile(path, &input_, &input_size_);
    if (!status.ok()) {
      result.failure = KydFailure::kCannotRead;
      result.status = std::move(status);
      return result;
    }
  }
  // Read input is the first input_size_ bytes of the member `input_`, which keeps its memory from
  // file to file.
  const std::string_view input = text != nullptr ? *text : std::string_view(input_.data(), input_size_);
  // A stored .kyd book given as input is refused before anything is converted or written.
  if (IsStoredKyd(input)) return InputIsBookResult(path);
  ConvertText(input, map_, &book_, kFrontRoom, heading_lines);

  ChapterTableInfo info;
  const std::string head = EncodeLayoutHead(book_, KydFileTitle(path), &info);
  // The stored form is the scramble header, the head and the content: put
  // the first two in front of the content and scramble it all in place.
  const std::size_t front = kScrambleHeaderSize + head.size();
  // When the header and head need more than the room left, zero bytes are inserted at the buffer's
  // front, shifting the content. For example, a front of 17,000 bytes with start 16,384 inserts
  // 616.
  if (front > book_.start) {
    const std::size_t more = front - book_.start;
    book_.buffer.insert(0, more, '\0');
    book_.start += more;
    book_.end += more;
  }
  // The header, head and content now lie next to each other from `stored` on. The header bytes are
  // not written here; they are passed to ScrambleInPlace along with the rest.
  char* stored = book_.buffer.data() + (book_.start - front);
  std::memcpy(stored + kScrambleHeaderSize, head.data(), head.size());
  const std::size_t stored_size = book_.end - (book_.start - front);
  result.time = clock_.Now();
  ScrambleInPlace(stored, stored_size, result.time);

  const Status status = ReplaceFileAtomically(result.output_path, std::string_view(stored, stored_size));
  if (!status.ok()) {
    result.failure = KydFailure::kCannotWrite;
    result.status = std::move(status);
    return result;
  }
  result.chapters = info.written;
  result.input_length = input.size();
  // find gives npos when there is no 0x1A, so min takes the whole length; for "ab" 0x1A "c" the
  // result is 2.
  result.text_length = std::min(input.size(), input.find('\x1a'));
  result.chapters_left_out = info.left_out;
  return result;
}

KydWriteResult KydWriter(const std::string& path, const RareCharMap& map, const ScrambleClock& clock) {
  // Each call builds a fresh writer, so no buffer is reused between calls.
  KydBatchWriter writer(map, clock);
  return writer.Write(path);
}

}  // namespace vellumtide
