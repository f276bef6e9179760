// Test helpers: a temporary folder removed with its contents, and small
// file utilities.
#ifndef VELLUMTIDE_TESTS_SUPPORT_TEMP_DIR_H_
#define VELLUMTIDE_TESTS_SUPPORT_TEMP_DIR_H_

#include <string>
#include <string_view>
#include <vector>

namespace vellumtide::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Returns the folder, without a trailing "/".
  const std::string& path() const { return path_; }
  // Returns path() + "/" + name.
  std::string File(std::string_view name) const;
  // Writes `bytes` to File(name) and returns its path.
  std::string Write(std::string_view name, std::string_view bytes) const;
  // Returns the names of the entries in the folder, sorted.
  std::vector<std::string> List() const;

 private:
  std::string path_;
};

// Returns the names of the entries in the folder `path`, sorted.
std::vector<std::string> ListFolder(const std::string& path);

// Returns the contents of `path`; fails the test when it cannot be read.
std::string ReadFileOrDie(const std::string& path);
bool FileExists(const std::string& path);
// Returns whether the tests run as root, for whom permission bits do not
// stop file operations.
bool RunningAsRoot();

}  // namespace vellumtide::testing

#endif  // VELLUMTIDE_TESTS_SUPPORT_TEMP_DIR_H_
