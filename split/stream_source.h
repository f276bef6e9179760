// StreamSource: a text file that the split engine reads as it cuts it, a
// small buffer at a time, instead of loading it whole: memory stays small
// whatever the file's size. Lines are read by the same rules as a loaded
// SourceDocument (base/line_reader.h) and cut at the same lines, so the
// parts are byte for byte those the loaded document gives.
//
// Runs of lines that already end in CR LF are copied from the file into the
// parts inside the kernel (copy_file_range(2)) where the file systems allow
// it, else through a buffer; lines ended by LF alone get their CR LF from
// the buffer. A line longer than the buffer is measured as it streams past
// and then copied from the file by position.
//
// The file is read once per splitter run, and once more before it to count
// its lines when the split needs the count. A file that changes meanwhile
// (its size or modification time differ from when it was opened, or it
// ends before bytes already read) ends the split with kSourceChanged; the
// part being written is removed. A source removed or renamed meanwhile is
// still read whole through the open file.
//
//   StreamSource source;
//   Status s = source.Open(path);
//   if (s.ok()) s = NeedsLineCount(settings) ? source.CountLines() : source.Probe();
//   if (s.ok()) report = SplitEngine::Split(source, settings);
#ifndef VELLUMTIDE_SPLIT_STREAM_SOURCE_H_
#define VELLUMTIDE_SPLIT_STREAM_SOURCE_H_

#include <sys/stat.h>

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/file_io.h"
#include "base/status.h"
#include "split/part_sink.h"
#include "split/part_writer.h"
#include "split/split_engine.h"

namespace vellumtide {

struct StreamOptions {
  // Bytes read at a time: small enough to stay in the processor's cache.
  std::size_t buffer_size = 128 * 1024;
  // When runs of CR LF lines are copied from the file inside the kernel
  // (copy_file_range) instead of written from the buffer they were read
  // into: where the file system copies without the bytes passing through
  // this machine (the bytes are in the buffer already, and on a local file
  // system the kernel's copy costs more than writing them from there),
  // wherever the kernel allows it, or never.
  enum class KernelCopy { kWhereItSaves, kWhereAllowed, kNever };
  KernelCopy kernel_copy = KernelCopy::kWhereItSaves;
  // Create, write and close the parts on a writer thread while the file is
  // read on (off: in the reading thread).
  bool writer_thread = true;
  // Called before every read with the position about to be read (tests
  // change the file there).
  std::function<void(std::uint64_t position)> before_read;
};

class StreamSource : public SplitFeeder {
 public:
  explicit StreamSource(StreamOptions options = {});
  ~StreamSource() override;
  StreamSource(const StreamSource&) = delete;
  StreamSource& operator=(const StreamSource&) = delete;

  // Opens the file at `path` and takes its measures (see SizeInKb,
  // MinimumPartCount); nothing is read yet. Returns why not when it cannot
  // be opened (a folder cannot).
  Status Open(std::string path);

  // Reads the file once to count its lines. Returns why not when it cannot
  // be read or holds more lines than a line count holds.
  // REQUIRES: Open succeeded.
  Status CountLines();

  // Reads the file's first bytes, so that a file that opens but cannot be
  // read fails before a split begins. REQUIRES: Open succeeded.
  Status Probe();

  // Returns whether the file is a regular file, which can be read once per
  // splitter run (a pipe or a device can be read only once: load it as a
  // SourceDocument instead).
  bool regular_file() const { return S_ISREG(opened_.st_mode); }
  bool counted() const { return counted_; }
  std::uint64_t byte_length() const { return byte_length_; }

  // SplitFeeder. REQUIRES for FeedLines: regular_file().
  const std::string& path() const override { return file_.path; }
  std::int32_t size_kb() const override { return size_kb_; }
  std::int32_t min_parts() const override { return min_parts_; }
  // REQUIRES: counted().
  std::int32_t line_count() const override {
    assert(counted_);
    return line_count_;
  }
  std::uint64_t source_length() const override { return byte_length_; }
  std::uint64_t text_length() const override { return text_length_; }
  bool FeedLines(PartBoundaries rule, PartWriter& parts) override;
  std::unique_ptr<PartSink> NewSink(SplitReport* report) override;
  Status CountParts(PartBoundaries rule, std::int64_t* parts) override;

  // Returns whether copies from the file are still made inside the kernel
  // (cleared when the file systems would not). REQUIRES: no split runs.
  bool kernel_copy() const { return file_.kernel_copy; }

 private:
  // How a pass over the file ended: every line read, the part writer
  // stopped it, a read failed, or the file changed.
  enum class PassEnd { kDone, kStopped, kReadFailed, kChanged };

  // Reads the file from where it stands to its end (or to the end of its
  // text) and writes each line into `parts`, a new part where `rule` says;
  // after every read, a file found changed ends the pass. `*status` tells
  // why a pass ended with kReadFailed.
  PassEnd FeedPass(PartBoundaries rule, PartWriter& parts, Status* status);

  // Moves back to the file's start for another pass (not before the first).
  Status Rewind();
  // Returns the buffer, made at first use.
  char* Buffer();
  // Reads up to `size` bytes at the file position; `*got` is 0 at its end.
  Status Read(char* out, std::size_t size, std::size_t* got);

  // Returns whether the file's size and modification time are those it had
  // when opened.
  bool Unchanged() const;

  StreamOptions options_;
  PositionalFile file_;
  UniqueFd fd_;
  struct stat opened_ {};
  bool read_before_ = false;    // the file position has moved since Open
  std::uint64_t position_ = 0;  // the file position
  std::uint64_t byte_length_ = 0;
  std::uint64_t text_length_ = 0;  // where a 0x1A was found, else byte_length_
  std::int32_t size_kb_ = 0;
  std::int32_t min_parts_ = 0;
  std::int32_t line_count_ = 0;
  bool counted_ = false;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_SPLIT_STREAM_SOURCE_H_
