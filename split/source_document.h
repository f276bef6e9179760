// SourceDocument: the text file chosen for splitting, held in memory with its
// measures. The file's bytes are held once; lines are views into them.
#ifndef VELLUMTIDE_SPLIT_SOURCE_DOCUMENT_H_
#define VELLUMTIDE_SPLIT_SOURCE_DOCUMENT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/large_buffer.h"
#include "base/status.h"

namespace vellumtide {

// Size in KB of a file of `length` bytes: whole kibibytes.
std::int32_t SizeInKb(std::uint64_t length);
// Minimum part count of a file of `length` bytes: whole mebibytes plus one.
std::int32_t MinimumPartCount(std::uint64_t length);

class SourceDocument {
 public:
  SourceDocument();
  ~SourceDocument();
  SourceDocument(SourceDocument&&) noexcept;
  SourceDocument& operator=(SourceDocument&&) noexcept;

  // Loads the file at `path`; `file_name` is its last component as the
  // caller shows it. The path and file name replace the previous ones before
  // anything is opened. Its lines are those LineReader (base/line_reader.h)
  // reads.
  //
  // Returns OK once measures and lines are the file's. Otherwise returns
  // why not, and opened() tells how far the load got: when the file could
  // not be opened, the measures and lines are unchanged; when it was opened
  // and measured but its text could not be read (a read error, too little
  // memory, more lines than a line count holds), the measures are the new
  // file's and the lines unchanged.
  Status Load(std::string path, std::string file_name);

  // Returns whether the last Load opened the file and took its measures.
  bool opened() const { return opened_; }

  // Takes `text` as the document of the file at `path`, as Load takes the
  // bytes it reads: the GBK text decoded from a file in another encoding
  // (for a GBK file, its bytes). The measures are those of `text`, the
  // lines its lines by the rules above, and opened() is true. Fails when
  // there is not memory enough or there are too many lines; then the
  // measures are the new ones and the lines unchanged.
  Status LoadText(std::string path, std::string file_name, std::string_view text);

  std::int32_t size_kb() const { return size_kb_; }
  std::int32_t line_count() const { return static_cast<std::int32_t>(line_ends_.size()); }
  std::int32_t min_parts() const { return min_parts_; }
  // The byte length measured at the last load that opened the file.
  std::uint64_t byte_length() const { return byte_length_; }
  const std::string& path() const { return path_; }
  const std::string& file_name() const { return file_name_; }

  // Replaces the path that names the parts, keeping the lines (a path typed
  // on the settings page does this).
  void set_path(std::string path) { path_ = std::move(path); }

  // Returns line `i` without its line end. REQUIRES: 0 <= i < line_count().
  std::string_view line(std::int32_t i) const;

  // Returns the text as read: the file's bytes before the first 0x1A.
  std::string_view text() const { return std::string_view(bytes_.data(), text_length_); }
  // Returns the offsets in text() where line `i` begins and where it ends
  // (the position of its line end, or text().size() for a last line without
  // one). REQUIRES: 0 <= i < line_count().
  std::size_t line_start(std::int32_t i) const;
  std::size_t line_end(std::int32_t i) const { return static_cast<std::size_t>(line_ends_[static_cast<std::size_t>(i)]); }

 private:
  // Splits the first `size` bytes of `bytes` into lines.
  Status IndexLines(LargeBuffer bytes, std::size_t size);

  bool opened_ = false;

  std::int32_t size_kb_ = 0;
  std::int32_t min_parts_ = 0;
  std::uint64_t byte_length_ = 0;
  std::string file_name_;
  std::string path_;
  LargeBuffer bytes_;
  std::size_t text_length_ = 0;        // bytes before the first 0x1A
  std::vector<std::uint64_t> line_ends_;  // offset of each line's end
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_SPLIT_SOURCE_DOCUMENT_H_
