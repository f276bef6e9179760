#include "split/source_document.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "base/file_io.h"

namespace vellumtide {
namespace {

constexpr char kEndOfText = 0x1A;

}  // namespace

std::int32_t SizeInKb(std::uint64_t length) { return static_cast<std::int32_t>(length >> 10); }

std::int32_t MinimumPartCount(std::uint64_t length) {
  return static_cast<std::int32_t>((length >> 20) + 1);
}

SourceDocument::SourceDocument() = default;
SourceDocument::~SourceDocument() = default;
SourceDocument::SourceDocument(SourceDocument&&) noexcept = default;
SourceDocument& SourceDocument::operator=(SourceDocument&&) noexcept = default;

LoadOutcome SourceDocument::Load(std::string path, std::string file_name) {
  path_ = std::move(path);
  file_name_ = std::move(file_name);

  UniqueFd fd;
  std::uint64_t length = 0;
  if (!OpenForReading(path_, &fd, &length).ok()) return LoadOutcome::kCannotOpen;
  byte_length_ = length;
  size_kb_ = SizeInKb(length);
  min_parts_ = MinimumPartCount(length);

  if (length > std::numeric_limits<std::size_t>::max() - 1) return LoadOutcome::kNotRead;
  std::unique_ptr<char[]> bytes;
  try {
    bytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(length));
  } catch (const std::bad_alloc&) {
    return LoadOutcome::kNotRead;
  }
  std::size_t got = 0;
  if (!ReadFully(fd.get(), bytes.get(), static_cast<std::size_t>(length), &got, path_).ok()) {
    return LoadOutcome::kNotRead;
  }
  // A file that shrank since it was measured yields what is left of it.
  return IndexLines(std::move(bytes), got) ? LoadOutcome::kLoaded : LoadOutcome::kNotRead;
}

bool SourceDocument::IndexLines(std::unique_ptr<char[]> bytes, std::size_t length) {
  const char* data = bytes.get();
  const void* eot = length > 0 ? std::memchr(data, kEndOfText, length) : nullptr;
  const std::size_t text_length =
      eot != nullptr ? static_cast<std::size_t>(static_cast<const char*>(eot) - data) : length;

  // Count first, so the index is allocated once at its final size.
  const std::size_t line_feeds = static_cast<std::size_t>(std::count(data, data + text_length, '\n'));
  const bool unterminated_last = text_length > 0 && data[text_length - 1] != '\n';
  const std::size_t lines = line_feeds + (unterminated_last ? 1 : 0);
  if (lines > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return false;

  std::vector<std::uint64_t> ends;
  try {
    ends.reserve(lines);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const char* p = data;
  const char* const end = data + text_length;
  while (p < end) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (lf == nullptr) {
      ends.push_back(static_cast<std::uint64_t>(end - data));
      break;
    }
    const char* line_end = (lf > p && lf[-1] == '\r') ? lf - 1 : lf;
    ends.push_back(static_cast<std::uint64_t>(line_end - data));
    p = lf + 1;
  }

  bytes_ = std::move(bytes);
  text_length_ = text_length;
  line_ends_ = std::move(ends);
  return true;
}

std::size_t SourceDocument::line_start(std::int32_t i) const {
  if (i == 0) return 0;
  const std::size_t previous_end = line_end(i - 1);
  // The previous line ended at a LF, or at the CR of a CR LF.
  return previous_end + (bytes_[previous_end] == '\r' ? 2 : 1);
}

std::string_view SourceDocument::line(std::int32_t i) const {
  const std::size_t start = line_start(i);
  return std::string_view(bytes_.get() + start, line_end(i) - start);
}

}  // namespace vellumtide
