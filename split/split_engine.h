// SplitEngine: cuts a loaded SourceDocument into numbered parts written
// beside the source ("novel.txt" gives "novel1.txt", "novel2.txt", ...; see
// PartPath in base/path_rules.h). It tells nobody anything while it works:
// Split returns a SplitReport from which the front end makes its messages.
#ifndef VELLUMTIDE_SPLIT_SPLIT_ENGINE_H_
#define VELLUMTIDE_SPLIT_SPLIT_ENGINE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "split/split_report.h"

namespace vellumtide {

class SourceDocument;

// The three split modes, each with its value and its off flag.
struct SplitSettings {
  std::int32_t kb_per_part = 0;
  std::int32_t lines_per_part = 0;
  std::int32_t file_count = 0;
  bool size_off = true;
  bool lines_off = true;
  bool count_off = true;
};

class SplitEngine {
 public:
  // Parts by size stay below this many KB, whatever the setting.
  static constexpr std::int32_t kMaxKbPerPart = 1020;
  // The largest KB per part accepted, and the one used when no mode is on.
  static constexpr std::int32_t kDefaultKbPerPart = 1024;
  // Parts 1 to this number are removed before every split.
  static constexpr std::int32_t kRemovedParts = 100;

  // Removes the old parts of doc.path(), then, for every mode that is on (in
  // the order size, lines, count), checks its value against `doc` and runs
  // its splitter; with no mode on it runs the size splitter with 1024 KB.
  // Each splitter run numbers its parts on from the run before it.
  //
  // Checks: KB per part must lie in 1..1024 (kRefusedSize); lines per part
  // may not exceed line_count / min_parts (kRefusedLines, with that limit);
  // the number of files may not be below min_parts (kRefusedCount, with
  // that limit). A refused check ends the split there.
  //
  // A part that cannot be created or written ends the split with
  // kPartFailed: the incomplete part is removed, earlier parts stay complete.
  // REQUIRES: `doc` has loaded.
  static SplitReport Split(const SourceDocument& doc, const SplitSettings& settings);

  // Removes the files named like parts 1 to 100 of `source_path` that can be
  // opened for reading. Returns those removed, in number order.
  static std::vector<std::string> RemoveOldParts(const std::string& source_path);
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_SPLIT_SPLIT_ENGINE_H_
