// Reading stored .kyd files back: recovering the time from the scramble
// header, descrambling, and parsing the plain layout. The parser takes any
// bytes: every field is checked against the file's length before it is
// read, and a file that is truncated, foreign or inconsistent is rejected
// with a reason.
#ifndef VELLUMTIDE_KYD_KYD_READER_H_
#define VELLUMTIDE_KYD_KYD_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace vellumtide {

// One entry of the chapter table.
struct KydChapter {
  std::string title;            // GBK bytes, without delimiter
  std::uint32_t position = 0;   // as stored: file offset less 8
  std::size_t offset = 0;       // where the chapter begins inside the content
};

// A parsed plain layout.
struct KydLayout {
  std::string title;  // the title field up to its first 0x00 (at most 32 bytes)
  std::vector<KydChapter> chapters;
  std::size_t content_start = 0;  // file offset of the content
};

// A stored .kyd file, read back.
struct KydFile {
  std::uint32_t time = 0;  // the time t recovered from the header
  std::string plain;       // the plain layout
  KydLayout layout;

  std::string_view content() const { return std::string_view(plain).substr(layout.content_start); }
};

// Recovers the time and the plain layout from the stored form `stored`.
// Fails (kCorruption) only when `stored` is shorter than the scramble
// header.
Status DescrambleKyd(std::string_view stored, std::uint32_t* time, std::string* plain);

// Parses `plain` into `*layout`. Fails with kCorruption, saying why, unless
// `plain` starts with the magic, holds a chapter count of 1 to 255 and the
// title list position 36, exactly that many delimited titles, a 3-byte
// position per chapter, and positions that point into the content in
// ascending order.
Status ParseKydLayout(std::string_view plain, KydLayout* layout);

// Reads, descrambles and parses the stored .kyd file at `path`. Returns the
// read's failure when the file cannot be read, or kCorruption about `path`
// when its bytes are not a .kyd file; no other failure has that code.
Status ReadKydFile(const std::string& path, KydFile* file);

// Returns whether `bytes` are a stored .kyd file this reader accepts (its
// start descrambles to the magic, the whole to a layout ParseKydLayout
// accepts). A text is looked at no further than its first bytes.
bool IsStoredKyd(std::string_view bytes);

// Returns whether the regular file at `path` is a stored .kyd file (see
// IsStoredKyd); false when it cannot be read and for anything but a
// regular file (a pipe gives its bytes only once). Reads the file whole
// only when its first bytes descramble to the magic.
bool IsStoredKydFile(const std::string& path);

}  // namespace vellumtide

#endif  // VELLUMTIDE_KYD_KYD_READER_H_
