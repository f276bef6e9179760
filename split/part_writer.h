// PartWriter: writes the parts of one split into its SplitReport, one after
// the other: creates part k (PartPath), writes each line with CR LF, closes
// the part, and on a failure removes the incomplete part and records why.
// Both feeders of the split engine write through it: the loaded document
// hands over lines in memory, the streaming pass lines that may be in memory
// or only in the file.
#ifndef VELLUMTIDE_SPLIT_PART_WRITER_H_
#define VELLUMTIDE_SPLIT_PART_WRITER_H_

#include <cstdint>
#include <string>

#include "base/file_io.h"
#include "base/status.h"
#include "split/split_report.h"

namespace vellumtide {

// One line of the source, as a feeder hands it to PartWriter.
struct SourceLine {
  std::uint64_t position = 0;   // where it begins in the source
  std::uint64_t length = 0;     // its bytes, without the line end
  bool crlf = false;            // the source ends it with CR LF
  const char* bytes = nullptr;  // its bytes in memory, or null when they are only in the file
};

// The file a streaming feeder reads, from which PartWriter copies lines by
// position.
struct PositionalFile {
  int fd = -1;
  std::string path;
  // Copy inside the kernel where the file systems allow it; cleared once
  // they do not.
  bool kernel_copy = true;
};

// Returns the failure of a split whose source at `path` changed while it
// was being split.
Status SourceChangedStatus(const std::string& path);

class PartWriter {
 public:
  // Writes the parts of `source_path` into `report`, numbering them on from
  // the parts already there. `file`, when given, is where lines that are
  // not in memory are copied from; while its kernel_copy holds, runs of
  // lines ended by CR LF are copied from it even when they are in memory.
  // REQUIRES: `report` and `file` outlive the writer.
  PartWriter(const std::string& source_path, SplitReport* report, PositionalFile* file = nullptr);
  PartWriter(const PartWriter&) = delete;
  PartWriter& operator=(const PartWriter&) = delete;
  ~PartWriter();

  // Closes the current part, if any, and creates the next one. Returns
  // false (the failure is in the report) when either fails.
  bool BeginPart();

  // Adds `line` and CR LF to the current part. Lines ended by CR LF in the
  // source that follow one another there are written together, as one run,
  // when the next line breaks the run or the part ends; a long run is
  // copied from the file inside the kernel where it can be. Returns false
  // (the failure is in the report) when the part cannot be written or the
  // source cannot be read. REQUIRES: a part is open; the line's bytes, if in
  // memory, stay there until ReleaseMemory(), Flush() or Finish().
  bool WriteLine(const SourceLine& line);

  // Lets go of the memory of the lines written so far, so that it may be
  // reused: what is pending is written, or left to be copied from the file.
  bool ReleaseMemory();

  // Writes everything pending into the current part.
  bool Flush();

  // Closes the last part. Returns false (the failure is in the report) when
  // it could not be written.
  bool Finish();

  // Ends the split for a reason of the source's: the current part is
  // removed and `outcome` (kSourceFailed or kSourceChanged) with `why`
  // recorded.
  void AbortForSource(SplitOutcome outcome, Status why);

 private:
  bool EndPart();
  bool FlushRun();
  bool Write(std::uint64_t position, std::uint64_t length, const char* bytes);
  bool Check(const Status& status);
  void Abandon();

  const std::string& source_path_;
  SplitReport* report_;
  PositionalFile* file_;
  WrittenPart part_;  // the part being written
  BufferedFileWriter writer_;
  // The pending run of lines ended by CR LF: its span in the source, and
  // where it begins in memory (null when it is to be copied from file_;
  // empty when run_start_ == run_end_).
  std::uint64_t run_start_ = 0;
  std::uint64_t run_end_ = 0;
  const char* run_bytes_ = nullptr;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_SPLIT_PART_WRITER_H_
