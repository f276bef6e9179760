/*
 * Builds the on-disk facts the fault tests compare: a snapshot maps each entry of a folder to its
 * bytes, recursing into folders and recording links by target, and Leftovers scans such a snapshot
 * for names or byte prefixes a failed write must not leave. CrLfLines makes sized test text, and
 * FileInUnwritableFolder probes a few sysfs folders for a readable file where creating a new file
 * fails.
 */
#include "tests/faults/fault_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vellumtide::testing {

FolderSnapshot Snapshot(const std::string& folder) {
  namespace fs = std::filesystem;
  FolderSnapshot snapshot;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Links are checked first because is_directory follows them: a link to a folder would
    // otherwise be listed as that folder.
    if (entry.is_symlink()) {
      snapshot[name] = "<link to " + fs::read_symlink(entry.path()).string() + ">";
    } else if (entry.is_directory()) {
      std::string listing = "<folder>";
      for (const auto& [inner, bytes] : Snapshot(entry.path().string())) listing += inner + "=" + bytes + ";";
      snapshot[name] = listing;
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      if (in.good()) bytes << in.rdbuf();
      // A file that cannot be opened is recorded by its size instead of its bytes.
      snapshot[name] = in.good() ? bytes.str() : "<unreadable, " + std::to_string(entry.file_size()) + " bytes>";
    }
  }
  return snapshot;
}

std::string Leftovers(const std::string& folder) {
  static const std::string kPlainMagic("HP611  \x96", 8);
  std::string found;
  for (const auto& [name, bytes] : Snapshot(folder)) {
    // Each name is followed by a space, so the result is empty only when nothing matched.
    if (name.rfind(".vellumtide-", 0) == 0 || bytes.rfind(kPlainMagic, 0) == 0) found += name + " ";
  }
  return found;
}

std::string CrLfLines(int count, std::size_t length) {
  std::string text;
  // A count of 3 with length 2 gives xx CRLF three times, 12 bytes.
  for (int i = 0; i < count; ++i) text += std::string(length, 'x') + "\r\n";
  return text;
}

std::string FileInUnwritableFolder() {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const char* folder : {"/sys/kernel", "/sys/power", "/sys/fs/cgroup"}) {
    // With the error_code overload, a folder that cannot be listed yields no entries instead of
    // throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
      const std::string path = entry.path().string();
      if (!entry.is_regular_file(ec) || path.find('.') != std::string::npos) continue;
      const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) continue;
      char byte;
      // A read of zero bytes still counts as readable; O_NONBLOCK keeps the read from waiting.
      const bool readable = ::read(fd, &byte, 1) >= 0;
      ::close(fd);
      // The folder must refuse new files, for root too.
      const std::string probe = std::string(folder) + "/vellumtide-probe";
      const int created = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (created >= 0) {
        ::close(created);
        ::unlink(probe.c_str());
        // This break leaves only the inner loop, moving on to the next folder.
        break;
      }
      if (readable) return path;
    }
  }
  return "";
}

}  // namespace vellumtide::testing
