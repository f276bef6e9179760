/*
 * Splits byte-string paths at their last "/" and strips the file name's extension; PartPath builds
 * the names of split parts from that base.
 */
#include "base/path_rules.h"

#include <string>

namespace vellumtide {

std::string_view FileNameOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string PathBase(std::string_view path) {
  const std::string_view name = FileNameOf(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name == "..") {
    return std::string(path);
  }
  // Cuts at the dot's offset within the whole path: "/a/b.txt" has name "b.txt" and dot 1, so it
  // keeps 8 - 5 + 1 = 4 bytes, "/a/b".
  return std::string(path.substr(0, path.size() - name.size() + dot));
}

std::string PartPath(std::string_view source_path, std::int32_t k) {
  return PathBase(source_path) + std::to_string(k) + ".txt";
}

}  // namespace vellumtide
