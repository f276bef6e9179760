// PartSink: carries out the file operations of a split's parts, in order:
// create a part, write bytes into it, copy bytes of the source into it,
// close it. PartWriter decides what goes into which part; a sink does it,
// either at once (DirectPartSink) or on a writer thread while the feeder
// reads on (ThreadedPartSink). The sink records in the split's report what
// it did: every part closed, and the first failure, after which it does
// nothing more but remove the part it was writing.
#ifndef VELLUMTIDE_SPLIT_PART_SINK_H_
#define VELLUMTIDE_SPLIT_PART_SINK_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/status.h"
#include "split/split_report.h"

namespace vellumtide {

// The file a streaming feeder reads, from which parts copy bytes by
// position.
struct PositionalFile {
  int fd = -1;
  std::string path;
  // Copy inside the kernel (copy_file_range) where the file systems allow
  // it; cleared once they do not.
  bool kernel_copy = true;
};

// Returns the failure of a split whose source at `path` changed while it
// was being split.
Status SourceChangedStatus(const std::string& path);

class PartSink {
 public:
  virtual ~PartSink() = default;

  // Returns room to fill with bytes for Write. It stays the caller's until
  // Write.
  virtual std::span<char> Block() = 0;

  // Each operation is queued or done in order; none is done once the sink
  // has failed.
  // Creates (or truncates) the part at `path`. REQUIRES: no part is open.
  virtual void Create(std::string path) = 0;
  // Writes the first `used` bytes of the room Block() gave.
  virtual void Write(std::size_t used) = 0;
  // Writes `bytes` where they are. REQUIRES: keeps_views(); the bytes stay
  // until Wait().
  virtual void WriteView(std::string_view bytes) = 0;
  // Copies `length` bytes of the positional file from `offset` on.
  // REQUIRES: the sink was given a positional file.
  virtual void Copy(std::uint64_t offset, std::uint64_t length) = 0;
  // Closes the part; once it is closed, `part` is added to the report.
  virtual void Close(WrittenPart part) = 0;
  // Ends the split for a reason of the source's: the part being written is
  // removed and `outcome` (kSourceFailed or kSourceChanged) recorded with
  // `why`, unless a failure came first.
  virtual void Abort(SplitOutcome outcome, Status why) = 0;

  // Waits until everything is done. Returns false when the sink has failed.
  virtual bool Wait() = 0;
  // Returns whether the sink has failed so far (what is queued may fail
  // later).
  virtual bool failed() const = 0;
  // Returns whether WriteView may be used.
  virtual bool keeps_views() const = 0;
  // Returns whether long runs of the source are best copied by position
  // (Copy) rather than written from memory.
  virtual bool prefers_copy() const = 0;
};

// Does every operation at once, in the caller's thread. `file` (may be
// null) is where Copy copies from. REQUIRES: `report` and `file` outlive
// the sink.
std::unique_ptr<PartSink> NewDirectPartSink(SplitReport* report, PositionalFile* file);

// Does the operations on a writer thread of its own, in order, while the
// caller goes on; Block() waits while all its room is queued. Views are
// not kept: everything is copied into its room or copied from `file` by
// position. REQUIRES: `report` and `file` outlive the sink, and neither is
// touched by others before Wait() returns.
std::unique_ptr<PartSink> NewThreadedPartSink(SplitReport* report, PositionalFile* file);

}  // namespace vellumtide

#endif  // VELLUMTIDE_SPLIT_PART_SINK_H_
