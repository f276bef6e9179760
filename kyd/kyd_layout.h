// The plain .kyd layout: an 8-byte magic, a 32-byte title field, a one-byte
// chapter count, the title list position (always 36), the chapter titles,
// one 3-byte position per chapter and the content. Every position counts
// from file offset 8 and is little-endian. This file turns text into that
// layout; kyd_reader.h parses it back.
#ifndef VELLUMTIDE_KYD_KYD_LAYOUT_H_
#define VELLUMTIDE_KYD_KYD_LAYOUT_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kyd/rare_chars.h"

namespace vellumtide {

inline constexpr char kKydMagic[8] = {'H', 'P', '6', '1', '1', ' ', ' ', '\x96'};
inline constexpr std::size_t kKydTitleFieldSize = 32;
// File offset of the chapter count, and of the title list.
inline constexpr std::size_t kKydCountOffset = 40;
inline constexpr std::size_t kKydTitleListOffset = 44;
// Positions stored in the file count from this file offset.
inline constexpr std::size_t kKydPositionBase = 8;
// The stored title list position: kKydTitleListOffset - kKydPositionBase.
inline constexpr std::uint32_t kKydTitleListPosition = 36;
inline constexpr std::size_t kKydMaxChapters = 255;
// The largest position three bytes hold.
inline constexpr std::uint64_t kKydMaxPosition = 0xFFFFFF;
// Title list delimiters: after every title but the last, and after the last.
inline constexpr char kKydTitleSeparator = 0x0D;
inline constexpr char kKydTitleEnd = 0x00;

// A chapter found in the text: its title is the `length` bytes of the
// content at `offset`, which is where the chapter's text begins.
struct ChapterSpan {
  std::size_t offset = 0;
  std::size_t length = 0;
};

// A text after the line conversions. The content is kept behind some room,
// so that the rest of the layout can be put in front of it without moving
// it, in a buffer that is reused from text to text.
struct KydContent {
  std::string buffer;                 // room, the content, unused bytes
  std::size_t start = 0;              // where the content begins in `buffer`
  std::size_t end = 0;                // where it ends
  std::vector<ChapterSpan> chapters;  // in text order, offsets ascending

  std::string_view content() const { return std::string_view(buffer).substr(start, end - start); }
};

// Converts `bytes`, the bytes of a text file, into `*book`, line by line as
// LineReader (base/line_reader.h) reads them. Each line passes
// NormaliseLineTo and ReplaceRareChars with `map`. Once the content has
// begun, every line adds one CR ahead of its text; a line starting with
// "$" loses it and, when anything remains, becomes a chapter. The content
// is put `front_room` bytes into book->buffer; the buffer's memory is
// reused.
//
// With `heading_lines`, the chapters are those lines instead (numbers from
// 0 in the order above, ascending; "$" is then an ordinary byte): each
// stays in the content as it is, and its chapter, titled with the
// converted line less its leading and trailing blanks (see
// TrimGbkBlanks), begins at that title. A heading line that is all blanks
// makes no chapter; an empty list makes none at all.
void ConvertText(std::string_view bytes, const RareCharMap& map, KydContent* book,
                 std::size_t front_room = 0, const std::vector<std::size_t>* heading_lines = nullptr);

// What went into a chapter table.
struct ChapterTableInfo {
  int written = 0;    // chapters in the table, 1 to 255
  int left_out = 0;   // chapters found but left out
  bool fallback = false;  // the table holds the first-line chapter
};

// Returns the plain layout up to the content for `book` and the file title
// `title` (GBK bytes; cut to 32 bytes). The table holds the longest run of
// leading chapters, at most 255, whose positions all fit 3 bytes; the rest
// are left out, their text staying in the content. When no chapter is found
// (or none fits), the table holds one chapter at content offset 0 titled
// with the content up to its first CR. Bytes 0x0D and 0x00 inside a title
// are written as spaces so that they cannot be taken for delimiters.
std::string EncodeLayoutHead(const KydContent& book, std::string_view title,
                             ChapterTableInfo* info);

// One entry of a chapter table: the chapter begins at content offset
// `offset` and is titled `title` (GBK bytes). The title need not stand in
// the content: a chapter carried on from the book before has its own.
struct KydTableEntry {
  std::size_t offset = 0;
  std::string_view title;
};

// As above, for the chapters `entries` (in content order, offsets
// ascending and at most content.size()) of `content`. With no entries the
// table holds the first-line chapter.
std::string EncodeTableHead(std::span<const KydTableEntry> entries, std::string_view content,
                            std::string_view title, ChapterTableInfo* info);

// Returns the whole plain layout for `text` and `title`: ConvertText (with
// `heading_lines`), then EncodeLayoutHead, then the content. `info` may be
// null.
std::string BuildPlainLayout(std::string_view text, std::string_view title, const RareCharMap& map,
                             ChapterTableInfo* info = nullptr,
                             const std::vector<std::size_t>* heading_lines = nullptr);

}  // namespace vellumtide

#endif  // VELLUMTIDE_KYD_KYD_LAYOUT_H_
