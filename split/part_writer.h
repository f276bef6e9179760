// PartWriter: decides what goes into the parts of one splitter run: names
// part k (PartPath), adds each line with CR LF, passes on runs of lines that
// already end in CR LF together, and closes each part. The file operations
// themselves go to a PartSink, which does them at once or on a writer
// thread and records in the report what became of them. Both feeders of
// the split engine write through it: the loaded document hands over lines
// in memory, the streaming pass lines in memory or only in the file.
#ifndef VELLUMTIDE_SPLIT_PART_WRITER_H_
#define VELLUMTIDE_SPLIT_PART_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/status.h"
#include "split/part_sink.h"
#include "split/split_report.h"

namespace vellumtide {

// One line of the source, as a feeder hands it to PartWriter.
struct SourceLine {
  std::uint64_t position = 0;   // where it begins in the source
  std::uint64_t length = 0;     // its bytes, without the line end
  bool crlf = false;            // the source ends it with CR LF
  const char* bytes = nullptr;  // its bytes in memory, or null when they are only in the file
};

class PartWriter {
 public:
  // Writes the parts of `source_path` through `sink`, numbering them on
  // from the parts already in `report`. REQUIRES: the sink outlives the
  // writer; nothing else touches the sink or the report meanwhile.
  PartWriter(const std::string& source_path, const SplitReport& report, PartSink& sink);
  PartWriter(const PartWriter&) = delete;
  PartWriter& operator=(const PartWriter&) = delete;

  // Each of these returns false once the sink has failed: the split must
  // stop (the report will say why once the sink has been waited for).

  // Closes the current part, if any, and creates the next one.
  bool BeginPart();

  // Adds `line` and CR LF to the current part. Lines ended by CR LF that
  // follow one another in the source are written together, as one run, when
  // the next line breaks the run or the part ends; a long run is copied
  // from the file by position where the sink prefers it. REQUIRES: a part is
  // open; the line's bytes, if in memory, stay there until ReleaseMemory(),
  // Drain() or Finish().
  bool WriteLine(const SourceLine& line);

  // Lets go of the memory of the lines written so far, so that it may be
  // reused: what is pending is written, or left to be copied from the file.
  bool ReleaseMemory();

  // Writes out everything pending in the current part and waits until it
  // is written.
  bool Drain();

  // Closes the last part and waits until everything is done.
  bool Finish();

  // Ends the split for a reason of the source's (see PartSink::Abort).
  void AbortForSource(SplitOutcome outcome, Status why);

 private:
  bool EndPart();
  void FlushRun();
  void Write(std::uint64_t position, std::uint64_t length, const char* bytes);
  void Append(const char* bytes, std::size_t length);
  void FlushBlock();

  const std::string& source_path_;
  PartSink& sink_;
  std::int32_t next_part_;
  WrittenPart part_;  // the part being written
  bool part_open_ = false;
  // Room for bytes that go through memory, and how much of it is used.
  std::span<char> block_;
  std::size_t used_ = 0;
  // The pending run of lines ended by CR LF: its span in the source, and
  // where it begins in memory (null when it is to be copied from the file;
  // empty when run_start_ == run_end_).
  std::uint64_t run_start_ = 0;
  std::uint64_t run_end_ = 0;
  const char* run_bytes_ = nullptr;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_SPLIT_PART_WRITER_H_
