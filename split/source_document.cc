/*
 * Loads a source either from its file (Load) or from given text (LoadText) into one buffer, then
 * indexes where each line ends. Both record the measures first and then call IndexLines.
 * IndexLines replaces the buffer, text length and line ends only once every line has been indexed,
 * so a failed read or index leaves the old lines with the new measures. Lines are recovered later
 * from the stored ends: each line begins where LineReader says the text goes on after the previous
 * line's end.
 */
#include "split/source_document.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <new>

#include "base/file_io.h"
#include "base/line_reader.h"

namespace vellumtide {

// Drops the low 10 bits: 3000 bytes gives 2.
std::int32_t SizeInKb(std::uint64_t length) { return static_cast<std::int32_t>(length >> 10); }

std::int32_t MinimumPartCount(std::uint64_t length) {
  // For example, 1,000,000 bytes gives 0 + 1 = 1, and 1,048,576 bytes gives 1 + 1 = 2.
  return static_cast<std::int32_t>((length >> 20) + 1);
}

SourceDocument::SourceDocument() = default;
SourceDocument::~SourceDocument() = default;
SourceDocument::SourceDocument(SourceDocument&&) noexcept = default;
SourceDocument& SourceDocument::operator=(SourceDocument&&) noexcept = default;

Status SourceDocument::Load(std::string path, std::string file_name) {
  path_ = std::move(path);
  file_name_ = std::move(file_name);
  opened_ = false;

  UniqueFd fd;
  std::uint64_t length = 0;
  Status status = OpenForReading(path_, &fd, &length);
  if (!status.ok()) return status;
  // This is set before reading, so after a read failure opened() is true and the measures are the
  // new file's.
  opened_ = true;
  byte_length_ = length;
  size_kb_ = SizeInKb(length);
  min_parts_ = MinimumPartCount(length);

  try {
    LargeBuffer bytes;
    std::size_t size = 0;
    // A file that changed since it was measured yields what it holds now.
    status = ReadAll(fd.get(), path_, length, &bytes, &size);
    if (!status.ok()) return status;
    return IndexLines(std::move(bytes), size);
  } catch (const std::bad_alloc&) {
    return Status::FromErrno(path_, ENOMEM);
  }
}

Status SourceDocument::LoadText(std::string path, std::string file_name, std::string_view text) {
  path_ = std::move(path);
  file_name_ = std::move(file_name);
  opened_ = true;
  byte_length_ = text.size();
  size_kb_ = SizeInKb(text.size());
  min_parts_ = MinimumPartCount(text.size());
  try {
    LargeBuffer bytes = LargeBuffer::Allocate(text.size());
    if (!bytes.ok()) return Status::FromErrno(path_, ENOMEM);
    if (!text.empty()) std::memcpy(bytes.data(), text.data(), text.size());
    return IndexLines(std::move(bytes), text.size());
  } catch (const std::bad_alloc&) {
    return Status::FromErrno(path_, ENOMEM);
  }
}

Status SourceDocument::IndexLines(LargeBuffer bytes, std::size_t size) {
  // line_count() returns int32, so indexing stops with an error before the count could pass its
  // maximum.
  constexpr std::size_t kMaxLines = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  LineReader lines(std::string_view(bytes.data(), size));
  const char* const text = lines.text().data();
  std::vector<std::uint64_t> ends;
  while (!lines.AtEnd()) {
    if (ends.size() == kMaxLines) return Status::InvalidArgument(path_, "more lines than a line count holds");
    const std::string_view line = lines.Next();
    // The end is an offset into the text, found by pointer difference, because each line is a view
    // into the same buffer.
    ends.push_back(static_cast<std::uint64_t>(line.data() + line.size() - text));
  }
  // Nothing is replaced until the whole text is indexed.
  bytes_ = std::move(bytes);
  text_length_ = lines.text().size();
  line_ends_ = std::move(ends);
  return Status::OK();
}

std::size_t SourceDocument::line_start(std::int32_t i) const {
  return i == 0 ? 0 : LineReader::StartAfter(text(), line_end(i - 1));
}

std::string_view SourceDocument::line(std::int32_t i) const {
  const std::size_t start = line_start(i);
  return std::string_view(bytes_.data() + start, line_end(i) - start);
}

}  // namespace vellumtide
