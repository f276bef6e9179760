// Helpers for fuzz targets.
#ifndef VELLUMTIDE_FUZZ_FUZZ_SUPPORT_H_
#define VELLUMTIDE_FUZZ_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vellumtide::fuzz {

// Stops the process with `what` when `condition` is false, so the fuzzer
// records the input as a finding.
void Check(bool condition, const char* what);

// A file held in memory (memfd) that a loader can open by path. The path
// stays the same for the life of the object; Set() replaces the contents.
class MemoryFile {
 public:
  explicit MemoryFile(const char* name);
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  void Set(std::string_view bytes);
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace vellumtide::fuzz

#endif  // VELLUMTIDE_FUZZ_FUZZ_SUPPORT_H_
