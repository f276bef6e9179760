/*
 * Keeps a list of the part files written for a split source, stored beside it, and finds part
 * files on disk that this list does not name. PartNumberOf is the one parser of part file names.
 * Load uses it to keep only lines that name this source's parts, and UnrecordedParts uses it to
 * pick folder entries. Store writes the names back in ascending part order, or removes the list
 * when no parts remain.
 */
#include "split/part_manifest.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>

#include "base/file_io.h"
#include "base/path_rules.h"

namespace vellumtide {
namespace {

// A manifest larger than this is no manifest of ours.
constexpr std::size_t kMaxManifestBytes = 1 << 20;
// Looked up one by one when the folder cannot be listed.
constexpr std::int32_t kProbedParts = 1024;

// Reads a manifest without following a link and without blocking on a FIFO.
// Returns false when it is missing, no regular file, too large or unreadable.
bool ReadManifest(const std::string& path, std::string* contents) {
  // O_NOFOLLOW makes the open fail on a symlink, and O_NONBLOCK keeps it from waiting on a FIFO.
  // The checks then run fstat on this same descriptor, so what is checked is what gets read.
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info;
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uint64_t>(info.st_size) > kMaxManifestBytes) {
    return false;
  }
  contents->resize(static_cast<std::size_t>(info.st_size));
  std::size_t have = 0;
  while (have < contents->size()) {
    const ssize_t n = ::read(fd.get(), contents->data() + have, contents->size() - have);
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 before the stated size means the file shrank after fstat, and it is treated as
    // unreadable.
    if (n <= 0) return false;
    have += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string PartManifestPath(std::string_view source_path) {
  return std::string(FolderOf(source_path)) + "." + std::string(FileNameOf(source_path)) + ".parts";
}

std::int32_t PartNumberOf(std::string_view source_path, std::string_view name) {
  const std::string base = PathBase(source_path);
  const std::string_view stem = FileNameOf(base);
  constexpr std::string_view kExtension = ".txt";
  // The name must be the stem, at least one digit, then ".txt", compared case-sensitively. With
  // stem "book", "book12.txt" gives 12, while "book.txt", "book012.txt" and "book3000000000.txt"
  // all give 0.
  if (name.size() <= stem.size() + kExtension.size() || name.substr(0, stem.size()) != stem ||
      name.substr(name.size() - kExtension.size()) != kExtension) {
    return 0;
  }
  const std::string_view digits = name.substr(stem.size(), name.size() - stem.size() - kExtension.size());
  // The 10-digit limit keeps k within 64 bits before the 32-bit range check.
  if (digits.front() == '0' || digits.size() > 10) return 0;
  std::int64_t k = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    k = k * 10 + (c - '0');
  }
  return k <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(k) : 0;
}

PartManifest PartManifest::Load(const std::string& source_path) {
  PartManifest manifest;
  std::string contents;
  // A missing or unreadable manifest loads as an empty one, so every part found on disk counts as
  // unrecorded.
  if (!ReadManifest(PartManifestPath(source_path), &contents)) return manifest;
  std::size_t start = 0;
  while (start < contents.size()) {
    std::size_t end = contents.find('\n', start);
    if (end == std::string::npos) end = contents.size();
    std::string_view line(contents.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Lines that name no part of this source are skipped, and repeated numbers collapse into the
    // set.
    if (const std::int32_t k = PartNumberOf(source_path, line); k > 0) manifest.parts_.insert(k);
    start = end + 1;
  }
  return manifest;
}

Status PartManifest::Store(const std::string& source_path, const std::set<std::int32_t>& parts) {
  const std::string path = PartManifestPath(source_path);
  if (parts.empty()) {
    // Deleting a manifest that is already gone counts as success.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Status::FromErrno(path, errno);
    return Status::OK();
  }
  std::string contents;
  for (const std::int32_t k : parts) {
    contents += FileNameOf(PartPath(source_path, k));
    contents += '\n';
  }
  return ReplaceFileAtomically(path, contents);
}

std::vector<FoundPart> UnrecordedParts(const std::string& source_path, const PartManifest& manifest) {
  std::vector<FoundPart> found;
  const std::string folder(FolderOf(source_path));
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), &::closedir);
  if (dir == nullptr) {
    // When the folder cannot be listed, only parts 1 to 1024 are looked up. lstat finds links
    // without following them, and the results come out already in ascending order.
    for (std::int32_t k = 1; k <= kProbedParts; ++k) {
      std::string path = PartPath(source_path, k);
      struct stat info;
      if (!manifest.Records(k) && ::lstat(path.c_str(), &info) == 0) found.push_back({k, std::move(path)});
    }
    return found;
  }
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::int32_t k = PartNumberOf(source_path, entry->d_name);
    if (k > 0 && !manifest.Records(k)) found.push_back({k, folder + entry->d_name});
  }
  // readdir returns entries in no fixed order, so the results are sorted by part number. "." and
  // ".." never parse as parts.
  std::sort(found.begin(), found.end(), [](const FoundPart& a, const FoundPart& b) { return a.number < b.number; });
  return found;
}

}  // namespace vellumtide
