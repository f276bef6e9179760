// Naming rules shared by the split parts, the e-book files and the pages
// that list them. Paths are byte strings with "/" as the separator; "/" and
// "." never occur as the trail byte of a GBK character, so plain byte
// searches are safe.
#ifndef VELLUMTIDE_BASE_PATH_RULES_H_
#define VELLUMTIDE_BASE_PATH_RULES_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vellumtide {

// Returns the final component of `path`: everything after its last "/"
// (the whole path when it has none).
std::string_view FileNameOf(std::string_view path);

// Returns the folder of `path` including its trailing "/", or "" when the
// path has no "/".
std::string_view FolderOf(std::string_view path);

// Returns `path` less the extension of its final component. The extension
// starts at the last "." of the file name, unless that "." is the name's
// first byte (".profile") or the name is "..": then, as for a name without
// any ".", the whole path is returned. Folder names never count, so
// "/books/my.novels/novel" gives "/books/my.novels/novel".
std::string PathBase(std::string_view path);

// Returns the name of split part `k` of `source_path`: PathBase(source_path),
// then k in decimal, then ".txt" ("/books/novel.txt" gives
// "/books/novel1.txt" for k = 1).
std::string PartPath(std::string_view source_path, std::int32_t k);

}  // namespace vellumtide

#endif  // VELLUMTIDE_BASE_PATH_RULES_H_
