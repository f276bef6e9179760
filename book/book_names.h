// How books are named: their file names, the titles stored in them, and
// how a .kyd file of an earlier run is told to belong to a novel.
//
// A novel that fits into one book gives NAME.kyd titled NAME. Several books
// are numbered from 1, zero-padded to the width of their count and to two
// digits at least, so that they sort in order on the reader and in a file
// manager: 剑来01.kyd … 剑来12.kyd. The two digits keep the books of 剑来
// apart from the sequel 剑来2's single book 剑来2.kyd, and a name that
// ends in a digit gets a "-" before the number (剑来2-01.kyd), so that the
// books of two novels do not take each other's names. Each
// book's title names the novel and says which book of how many it is,
// "剑来(03/12)" or "剑来(03/05)", the novel's name cut (at a character boundary, never
// inside a GBK character) so that the number always fits the 32-byte
// title field.
#ifndef VELLUMTIDE_BOOK_BOOK_NAMES_H_
#define VELLUMTIDE_BOOK_BOOK_NAMES_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vellumtide {

// Returns the file name of book `k` (from 1) of `count` books of the novel
// named `novel_name` (its file name less the extension, as the file system
// spells it). REQUIRES: 1 <= k <= count.
std::string BookFileName(std::string_view novel_name, std::size_t k, std::size_t count);

// Returns the title field's bytes (GBK, at most 32, no padding) for book
// `k` of `count` of the novel named `novel_name`: the name in GBK (see
// NameToGbk), then "(k/count)" when there are several, both numbers padded
// like the file name's.
std::string BookTitle(std::string_view novel_name, std::size_t k, std::size_t count);

// Returns whether `file_name` is named like a book of the novel
// `novel_name`, one or numbered: NAME.kyd, or NAME, the separator the
// novel's numbers take, one or more digits and ".kyd".
bool HasBookFileName(std::string_view file_name, std::string_view novel_name);

// Returns whether the stored title `title` (the title field up to its first
// zero byte) is one that BookTitle gives some book of the novel
// `novel_name`, or the title that converting NAME.txt on its own gives.
bool TitleNamesNovel(std::string_view title, std::string_view novel_name);

}  // namespace vellumtide

#endif  // VELLUMTIDE_BOOK_BOOK_NAMES_H_
