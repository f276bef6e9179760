// SplitEngine: cuts a text into numbered parts written beside the source
// ("novel.txt" gives "novel1.txt", "novel2.txt", ...; see PartPath in
// base/path_rules.h). It tells nobody anything while it works: Split
// returns a SplitReport from which the front end makes its messages.
//
// One engine, two feeders: the lines come either from a loaded
// SourceDocument (the desktop program cuts the lines it loaded at browse)
// or from a StreamSource that reads the file as it goes (the command line).
// Both cut at the same lines (PartBoundaries) and write the same parts
// (PartWriter).
#ifndef VELLUMTIDE_SPLIT_SPLIT_ENGINE_H_
#define VELLUMTIDE_SPLIT_SPLIT_ENGINE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/status.h"
#include "split/part_boundaries.h"
#include "split/split_report.h"

namespace vellumtide {

class PartSink;
class PartWriter;
class SourceDocument;

// The three split modes, each with its value and its off flag.
struct SplitSettings {
  std::int32_t kb_per_part = 0;
  std::int32_t lines_per_part = 0;
  std::int32_t file_count = 0;
  bool size_off = true;
  bool lines_off = true;
  bool count_off = true;
  // Overwrite files named like the new parts that no earlier split of this
  // source wrote (the user has agreed to give them up).
  bool take_over = false;
};

// Returns whether a split with `settings` needs the line count (the lines
// and count modes check against it, and the count mode cuts by it).
bool NeedsLineCount(const SplitSettings& settings);

// Where the lines of a split come from, with the measures its checks read.
class SplitFeeder {
 public:
  virtual ~SplitFeeder() = default;

  // The path that names the parts.
  virtual const std::string& path() const = 0;
  virtual std::int32_t size_kb() const = 0;
  virtual std::int32_t min_parts() const = 0;
  // REQUIRES: the feeder knows it (see NeedsLineCount).
  virtual std::int32_t line_count() const = 0;
  // The source's length in bytes, and that of its text: the bytes before
  // the first 0x1A, which ends it (as far as the lines have been read; the
  // source's length while no 0x1A has been found).
  virtual std::uint64_t source_length() const = 0;
  virtual std::uint64_t text_length() const = 0;

  // Hands every line, in order, to `parts`, asking `rule` before each one
  // whether it begins a new part. Returns false when the split must stop
  // (the report that `parts` writes to says why). REQUIRES: `parts` has a
  // part open.
  virtual bool FeedLines(PartBoundaries rule, PartWriter& parts) = 0;

  // Returns the sink that does the file operations of one splitter run's
  // parts, recording them in `report`: by default at once, in this thread.
  virtual std::unique_ptr<PartSink> NewSink(SplitReport* report);

  // Reads the lines as FeedLines would and counts the parts `rule` cuts
  // them into, writing nothing. Returns why not when the lines cannot be
  // read.
  virtual Status CountParts(PartBoundaries rule, std::int64_t* parts) = 0;
};

class SplitEngine {
 public:
  // Parts by size stay below this many KB, whatever the setting.
  static constexpr std::int32_t kMaxKbPerPart = PartBoundaries::kMaxKbPerPart;
  // The largest KB per part accepted, and the one used when no mode is on.
  static constexpr std::int32_t kDefaultKbPerPart = 1024;

  // Checks first, then changes. First the value of every mode that is on
  // is checked against the feeder's measures: KB per part must lie in
  // 1..1024 (kRefusedSize); lines per part may not exceed line_count /
  // min_parts (kRefusedLines, with that limit); the number of files may not
  // be below min_parts (kRefusedCount, with that limit). Then the names of
  // the new parts are checked: one taken by a file that the source's
  // PartManifest does not record is refused (kRefusedTaken, the files in
  // `taken`) unless settings.take_over. A refused split has changed
  // nothing.
  //
  // Then the parts the manifest records are removed (`removed`) and, for
  // every mode that is on (in the order size, lines, count), its splitter
  // runs; with no mode on the size splitter runs with 1024 KB. Each
  // splitter run numbers its parts on from the run before it. Last, the
  // manifest records the parts written (and recorded parts that could not
  // be removed); `manifest` tells whether it could be written, and
  // source_length and text_length tell what of the source was text.
  //
  // A part that cannot be created or written ends the split with
  // kPartFailed; a source that cannot be read or changes meanwhile (only a
  // feeder that reads the file as it goes) with kSourceFailed or
  // kSourceChanged. The incomplete part is removed, earlier parts stay
  // complete.
  static SplitReport Split(SplitFeeder& feeder, const SplitSettings& settings);

  // As above, from the lines of `doc`. REQUIRES: `doc` has loaded.
  static SplitReport Split(const SourceDocument& doc, const SplitSettings& settings);
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_SPLIT_SPLIT_ENGINE_H_
