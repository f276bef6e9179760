// SplitEngine: cuts a loaded SourceDocument into numbered parts written
// beside the source ("novel.txt" gives "novel1.txt", "novel2.txt", ...).
// Everything the engine tells the user goes through a SplitObserver.
#ifndef VELLUMTIDE_SPLIT_SPLIT_ENGINE_H_
#define VELLUMTIDE_SPLIT_SPLIT_ENGINE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "base/status.h"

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

// Implemented by whoever runs a split (the settings page, the command line).
class SplitObserver {
 public:
  virtual ~SplitObserver() = default;
  // Shows `text` (UTF-8) to the user; returns once the user has seen it.
  virtual void ShowMessage(const std::string& text) = 0;
  // A split has completed with `part_count` parts, numbered from 1.
  virtual void SplitFinished(std::int32_t part_count) = 0;
};

class SplitEngine {
 public:
  static constexpr std::int32_t kMaxKbPerPart = 1020;
  static constexpr std::int32_t kDefaultKbPerPart = 1024;
  static constexpr std::int32_t kRemovedParts = 100;

  // Removes the old parts, checks the settings against `doc` and runs the
  // splitter of every mode that is on (in the order size, lines, count), or
  // the size splitter with 1024 KB when none is. Returns false when a check
  // refused the split (its message has been shown), true otherwise, also
  // when a part could not be written.
  bool Split(const SourceDocument& doc, const SplitSettings& settings, SplitObserver& observer);

  // Removes the files named like parts 1 to 100 of `source_path` that can be
  // opened for reading.
  static void RemoveOldParts(const std::string& source_path);

  // Splitters. Each writes its parts from doc's lines, continuing the part
  // numbering of the current split, reports SplitFinished and shows
  // "切分完成!" when done. A part that cannot be created or written stops
  // the splitter with a message naming it; the incomplete part is removed
  // and earlier parts stay complete.
  void SplitBySize(const SourceDocument& doc, std::int32_t kb_per_part, SplitObserver& observer);
  void SplitByLines(const SourceDocument& doc, std::int32_t lines_per_part, SplitObserver& observer);
  void SplitByCount(const SourceDocument& doc, std::int32_t file_count, SplitObserver& observer);

  // Returns the name of part `k` of `source_path`: the path less the
  // extension of its file name, then k in decimal, then ".txt".
  static std::string PartPath(std::string_view source_path, std::int32_t k);

  // Returns the number of the part last created (0 before any).
  std::int32_t part_counter() const { return part_counter_; }

 private:
  class PartWriter;
  // Writes doc's lines into parts; `begins_part(i, length)` tells whether
  // line i (of `length` bytes) begins a new part.
  template <typename Rule>
  void RunSplitter(const SourceDocument& doc, Rule begins_part, SplitObserver& observer);

  std::int32_t part_counter_ = 0;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_SPLIT_SPLIT_ENGINE_H_
