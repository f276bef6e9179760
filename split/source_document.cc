#include "split/source_document.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/file_io.h"

namespace vellumtide {

constexpr char kEndOfText = 0x1A;

std::int32_t SizeInKb(std::uint64_t length) { return static_cast<std::int32_t>(length >> 10); }

std::int32_t MinimumPartCount(std::uint64_t length) {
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
  opened_ = true;
  byte_length_ = length;
  size_kb_ = SizeInKb(length);
  min_parts_ = MinimumPartCount(length);

  if (length > std::numeric_limits<std::size_t>::max() - 1) return Status::InvalidArgument(path_, "too large");
  LargeBuffer bytes;
  std::size_t got = 0;
  if (length > 0) {
    bytes = LargeBuffer::Allocate(static_cast<std::size_t>(length));
    if (!bytes.ok()) return Status::FromErrno(path_, ENOMEM);
    // A file that shrank since it was measured yields what is left of it.
    status = ReadFully(fd.get(), bytes.data(), static_cast<std::size_t>(length), &got, path_);
    if (!status.ok()) return status;
  } else {
    // No length to go by (an empty file, a pipe, a file the kernel makes up
    // as it is read): read whatever the file gives.
    std::string contents;
    status = ReadRemainder(fd.get(), path_, &contents);
    if (!status.ok()) return status;
    bytes = LargeBuffer::Allocate(contents.size());
    if (!bytes.ok()) return Status::FromErrno(path_, ENOMEM);
    if (!contents.empty()) std::memcpy(bytes.data(), contents.data(), contents.size());
    got = contents.size();
  }
  return IndexLines(std::move(bytes), std::string(), got);
}

Status SourceDocument::LoadText(std::string path, std::string file_name, std::string text) {
  path_ = std::move(path);
  file_name_ = std::move(file_name);
  opened_ = true;
  byte_length_ = text.size();
  size_kb_ = SizeInKb(text.size());
  min_parts_ = MinimumPartCount(text.size());
  const std::size_t length = text.size();
  return IndexLines(LargeBuffer(), std::move(text), length);
}

namespace {

// Collects the line ends of a text while it is scanned for line feeds.
class LineEndCollector {
 public:
  LineEndCollector(const char* data, std::vector<std::uint64_t>& ends) : data_(data), ends_(ends) {}

  // A line feed at `lf` ends the line that began at start_.
  bool LineFeed(std::size_t lf) {
    const bool crlf = lf > start_ && data_[lf - 1] == '\r';
    ends_.push_back(crlf ? lf - 1 : lf);
    start_ = lf + 1;
    return ends_.size() <= kMaxLines;
  }
  // The text ends at `text_length`; a last line without a line end counts.
  bool End(std::size_t text_length) {
    if (start_ < text_length) ends_.push_back(text_length);
    return ends_.size() <= kMaxLines;
  }

 private:
  static constexpr std::size_t kMaxLines = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
  const char* data_;
  std::vector<std::uint64_t>& ends_;
  std::size_t start_ = 0;
};

// Scans `data` up to its first 0x1A, reporting every line feed to `lines`.
// Returns the text's length (the offset of the first 0x1A, or `length`), or
// nothing when there are more lines than a line count can hold.
std::optional<std::size_t> ScanText(const char* data, std::size_t length, LineEndCollector& lines) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: one pass finds both the line feeds and 0x1A.
  const __m128i line_feed = _mm_set1_epi8('\n');
  const __m128i end_of_text = _mm_set1_epi8(kEndOfText);
  for (; i + 16 <= length; i += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    unsigned feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, line_feed)));
    const unsigned eot = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, end_of_text)));
    if (eot != 0) feeds &= (eot & (0u - eot)) - 1;  // only feeds before the 0x1A
    for (; feeds != 0; feeds &= feeds - 1) {
      if (!lines.LineFeed(i + static_cast<std::size_t>(__builtin_ctz(feeds)))) return std::nullopt;
    }
    if (eot != 0) return i + static_cast<std::size_t>(__builtin_ctz(eot));
  }
#endif
  for (; i < length; ++i) {
    if (data[i] == kEndOfText) return i;
    if (data[i] == '\n' && !lines.LineFeed(i)) return std::nullopt;
  }
  return length;
}

}  // namespace

Status SourceDocument::IndexLines(LargeBuffer bytes, std::string given, std::size_t length) {
  const char* text = bytes.data() != nullptr ? bytes.data() : given.data();
  std::vector<std::uint64_t> ends;
  LineEndCollector lines(text, ends);
  std::optional<std::size_t> text_length;
  try {
    text_length = ScanText(text, length, lines);
    if (!text_length || !lines.End(*text_length)) {
      return Status::InvalidArgument(path_, "more lines than a line count holds");
    }
  } catch (const std::bad_alloc&) {
    return Status::FromErrno(path_, ENOMEM);
  }
  bytes_ = std::move(bytes);
  given_ = std::move(given);
  text_length_ = *text_length;
  line_ends_ = std::move(ends);
  return Status::OK();
}

std::size_t SourceDocument::line_start(std::int32_t i) const {
  if (i == 0) return 0;
  const std::size_t previous_end = line_end(i - 1);
  // The previous line ended at a LF, or at the CR of a CR LF.
  return previous_end + (data()[previous_end] == '\r' ? 2 : 1);
}

std::string_view SourceDocument::line(std::int32_t i) const {
  const std::size_t start = line_start(i);
  return std::string_view(data() + start, line_end(i) - start);
}

}  // namespace vellumtide
