// SplitReport: everything a split did, for the front ends to tell the user.
// The engine makes no text; a front end makes every message from these
// values.
#ifndef VELLUMTIDE_SPLIT_SPLIT_REPORT_H_
#define VELLUMTIDE_SPLIT_SPLIT_REPORT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/status.h"

namespace vellumtide {

// A part the split wrote completely.
struct WrittenPart {
  std::string path;
  std::uint64_t bytes = 0;  // its length on disk
  std::int32_t lines = 0;   // lines in it, each ended by CR LF
};

enum class SplitOutcome {
  kDone,          // every splitter that ran wrote all its parts
  kRefusedSize,   // KB per part outside 1 to 1024; nothing was split
  kRefusedLines,  // more lines per part than `limit`; nothing was split
  kRefusedCount,  // fewer files than `limit`; nothing was split
  kRefusedTaken,  // new part names are taken by files no split wrote (`taken`); nothing was split
  kPartFailed,    // `failed_part` could not be created or written
  // Only when the split reads the file as it goes (StreamSource):
  kSourceFailed,   // the source could not be read to its end (`failure`)
  kSourceChanged,  // the source changed while it was being split (`failure`)
};

struct SplitReport {
  SplitOutcome outcome = SplitOutcome::kDone;
  // kRefusedLines: the most lines per part the document allows;
  // kRefusedCount: the fewest files it allows. 0 otherwise.
  std::int64_t limit = 0;
  // Splitter runs that wrote all their parts, in order, before the outcome:
  // with one mode on, 1 for kDone and 0 otherwise.
  std::int32_t completed_runs = 0;
  // Every part written completely, in number order (part k is parts[k - 1]).
  std::vector<WrittenPart> parts;
  // The parts of the split before, removed before this one, in number order.
  std::vector<std::string> removed;
  // Files named like the new parts that no split of this source wrote, in
  // number order: kRefusedTaken refused them; with take_over, the split
  // overwrote them.
  std::vector<std::string> taken;
  // Whether the manifest of the parts could be written (see PartManifest).
  Status manifest;
  // A split that was carried out: the source's length in bytes and that of
  // its text, the bytes before the first 0x1A (which ends the text; what
  // follows it is in no part). Equal when no 0x1A came.
  std::uint64_t source_length = 0;
  std::uint64_t text_length = 0;
  // kPartFailed: the part that failed, whether creating it failed (else
  // writing or closing it did; the incomplete part has been removed) and the
  // system's reason.
  std::string failed_part;
  bool failed_creating = false;
  // kPartFailed: as above. kSourceFailed, kSourceChanged: the failure about
  // the source; the part being written then has been removed, the parts
  // before it stay.
  Status failure;

  // Returns whether the split wrote every part it set out to write.
  bool ok() const { return outcome == SplitOutcome::kDone; }
  // Returns whether a check refused the split before it changed anything.
  bool refused() const {
    return outcome == SplitOutcome::kRefusedSize || outcome == SplitOutcome::kRefusedLines ||
           outcome == SplitOutcome::kRefusedCount || outcome == SplitOutcome::kRefusedTaken;
  }
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_SPLIT_SPLIT_REPORT_H_
