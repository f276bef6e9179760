// PartManifest: which files are the parts of a source. A split records the
// parts it wrote in a hidden file beside the source, named after it
// ("/books/novel.txt" keeps ".novel.txt.parts" in "/books/"), one part's
// file name per line. The next split of that source removes exactly those
// parts; any other file named like one of its parts is the user's.
//
// A manifest is never trusted beyond its folder: an entry counts only when
// it is the bare file name of a part of this very source ("novel7.txt" for
// "novel.txt"); every other line (a path, "../x", another source's part, a
// name with leading zeros) is ignored. A manifest that is missing, not a
// regular file, too large or unreadable records nothing, so every existing
// part name counts as the user's.
#ifndef VELLUMTIDE_SPLIT_PART_MANIFEST_H_
#define VELLUMTIDE_SPLIT_PART_MANIFEST_H_

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/status.h"

namespace vellumtide {

// Returns the path of the manifest of `source_path`.
std::string PartManifestPath(std::string_view source_path);

// Returns k when the file name `name` is the name of part k of
// `source_path` exactly as PartPath writes it (no leading zeros, k >= 1),
// else 0.
std::int32_t PartNumberOf(std::string_view source_path, std::string_view name);

// A part of a source found in its folder: its number and path.
struct FoundPart {
  std::int32_t number = 0;
  std::string path;
  bool operator==(const FoundPart&) const = default;
};

class PartManifest {
 public:
  // Returns the parts recorded for `source_path` (see above: never fails;
  // a manifest that cannot be used records nothing).
  static PartManifest Load(const std::string& source_path);

  // Writes the manifest of `source_path` recording `parts` (numbers), in
  // place of the one before, atomically. An empty list removes it.
  // Returns why not when it cannot be written.
  static Status Store(const std::string& source_path, const std::set<std::int32_t>& parts);

  const std::set<std::int32_t>& parts() const { return parts_; }
  bool Records(std::int32_t k) const { return parts_.count(k) != 0; }

 private:
  std::set<std::int32_t> parts_;
};

// Returns the files in the folder of `source_path` named like its parts
// that `manifest` does not record, in number order. When the folder cannot
// be listed, the names of parts 1 to 1024 are looked up one by one.
std::vector<FoundPart> UnrecordedParts(const std::string& source_path, const PartManifest& manifest);

}  // namespace vellumtide

#endif  // VELLUMTIDE_SPLIT_PART_MANIFEST_H_
