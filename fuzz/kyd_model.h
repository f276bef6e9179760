// Plain restatements of the line rules and the kyd conversions, for the
// tests and the fuzz targets to check the fast code against: byte by byte,
// one line at a time, no tricks. Link a kyd core (for its tables) with it.
#ifndef VELLUMTIDE_FUZZ_KYD_MODEL_H_
#define VELLUMTIDE_FUZZ_KYD_MODEL_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vellumtide::model {

// Returns the lines of `bytes`, a file's bytes: the text ends at the first
// 0x1A; a LF ends a line, a CR right before it goes with it; a last line
// without LF counts; nothing follows a final LF.
std::vector<std::string_view> ModelLines(std::string_view bytes);

// Returns `line` with its phonetic runs converted: markers of four brackets
// shrink to one, bytes inside a run go through the run's table, a byte above
// 0x80 and the byte after it are copied as one character. Sets
// `*saw_marker` to whether any marker was found.
std::string ModelNormalise(std::string_view line, bool* saw_marker);

// Returns `line` with every two-byte character that has a byte of 0xA0 or
// less replaced by its rare-character code, or by two spaces when the table
// lacks it; a lead byte at the very end becomes one space. Adds the number
// of characters and lead bytes made blank to `*blanked` when given.
std::string ModelReplaceRare(std::string_view line, std::size_t* blanked = nullptr);

// Returns whether every character of `line` (a byte above 0x80 and the byte
// after it) has both bytes 0xA1 or more and no lead byte ends the line.
bool AllCharactersAboveA0(std::string_view line);

// A chapter of the model: its title as converted (before delimiter bytes
// are blanked) and where it begins in the content.
struct ModelChapter {
  std::string title;
  std::size_t offset = 0;
};

// The plain layout the writer should produce for `text` and the file title
// `title` (GBK bytes), with what went into its table.
struct ModelBook {
  std::string content;
  std::vector<ModelChapter> found;  // every "$" chapter in the text
  std::vector<ModelChapter> table;  // the chapters written (or the fallback)
  bool fallback = false;
  std::string plain;                // the whole plain layout
};

ModelBook ModelPlainLayout(std::string_view text, std::string_view title);

}  // namespace vellumtide::model

#endif  // VELLUMTIDE_FUZZ_KYD_MODEL_H_
