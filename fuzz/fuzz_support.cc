/*
 * Check ends the process on a false condition, and MemoryFile keeps an anonymous memfd whose
 * /proc/self/fd path stays fixed for the object's life, so a loader can reopen it by name while
 * Set replaces its bytes.
 */
#include "fuzz/fuzz_support.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace vellumtide::fuzz {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

MemoryFile::MemoryFile(const char* name) : fd_(::memfd_create(name, MFD_CLOEXEC)) {
  Check(fd_ >= 0, "memfd_create");
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() { ::close(fd_); }

void MemoryFile::Set(std::string_view bytes) {
  // Truncating first keeps a shorter Set from leaving old bytes at the end, and pwrite may write
  // only part, so the loop resumes at `done`.
  Check(::ftruncate(fd_, 0) == 0, "ftruncate");
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    Check(n > 0, "pwrite");
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace vellumtide::fuzz
