#include "split/stream_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "base/line_reader.h"
#include "split/source_document.h"

namespace vellumtide {
namespace {

// Counts lines, up to the most a line count holds.
struct LineCounter {
  static constexpr bool kWatchesChanges = false;  // counting reads the file as it is
  std::int64_t lines = 0;
  bool OnLine(const SourceLine&) { return ++lines <= std::numeric_limits<std::int32_t>::max(); }
  bool ReleaseMemory() { return true; }
};

// Counts the parts a rule cuts the lines into.
struct PartCounter {
  static constexpr bool kWatchesChanges = false;
  PartBoundaries rule;
  std::int64_t parts = 1;
  bool OnLine(const SourceLine& line) {
    parts += rule.BeginsPart(line.length) ? 1 : 0;
    return true;
  }
  bool ReleaseMemory() { return true; }
};

// Writes lines into parts cut by a rule.
struct PartFeed {
  static constexpr bool kWatchesChanges = true;
  PartBoundaries rule;
  PartWriter& parts;
  bool OnLine(const SourceLine& line) {
    if (rule.BeginsPart(line.length) && !parts.BeginPart()) return false;
    return parts.WriteLine(line);
  }
  bool ReleaseMemory() { return parts.ReleaseMemory(); }
};

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

StreamSource::StreamSource(StreamOptions options) : options_(std::move(options)) {
  options_.buffer_size = std::max<std::size_t>(options_.buffer_size, 64);
  file_.kernel_copy = options_.kernel_copy;
}

StreamSource::~StreamSource() = default;

Status StreamSource::Open(std::string path) {
  file_.path = std::move(path);
  file_.fd = -1;
  counted_ = false;
  read_before_ = false;
  std::uint64_t length = 0;
  Status status = OpenForReading(file_.path, &fd_, &length);
  if (!status.ok()) return status;
  if (::fstat(fd_.get(), &opened_) != 0) return Status::FromErrno(file_.path, errno);
  file_.fd = fd_.get();
  byte_length_ = length;
  size_kb_ = SizeInKb(length);
  min_parts_ = MinimumPartCount(length);
  return Status::OK();
}

Status StreamSource::CountLines() {
  LineCounter counter;
  Status status;
  switch (ReadLines(counter, &status)) {
    case PassEnd::kDone:
      break;
    case PassEnd::kReadFailed:
      return status;
    case PassEnd::kStopped:
    case PassEnd::kChanged:
      return Status::InvalidArgument(file_.path, "more lines than a line count holds");
  }
  line_count_ = static_cast<std::int32_t>(counter.lines);
  counted_ = true;
  return Status::OK();
}

Status StreamSource::Probe() {
  // The bytes of a pipe or a device are not read here: they would be gone.
  if (!regular_file()) return Status::OK();
  char byte;
  while (::pread(fd_.get(), &byte, 1, 0) < 0) {
    if (errno != EINTR) return Status::FromErrno(file_.path, errno);
  }
  return Status::OK();
}

Status StreamSource::CountParts(PartBoundaries rule, std::int64_t* parts) {
  PartCounter counter{rule};
  Status status;
  if (ReadLines(counter, &status) == PassEnd::kReadFailed) return status;
  *parts = counter.parts;
  return Status::OK();
}

bool StreamSource::FeedLines(PartBoundaries rule, PartWriter& parts) {
  PartFeed feed{rule, parts};
  Status status;
  switch (ReadLines(feed, &status)) {
    case PassEnd::kDone:
      break;
    case PassEnd::kStopped:
      return false;
    case PassEnd::kReadFailed:
      parts.AbortForSource(SplitOutcome::kSourceFailed, std::move(status));
      return false;
    case PassEnd::kChanged:
      parts.AbortForSource(SplitOutcome::kSourceChanged, SourceChangedStatus(file_.path));
      return false;
  }
  // What the file held when it was read is all written (copies from the file
  // included) before it is looked at a last time.
  if (!parts.Flush()) return false;
  if (!Unchanged()) {
    parts.AbortForSource(SplitOutcome::kSourceChanged, SourceChangedStatus(file_.path));
    return false;
  }
  return true;
}

bool StreamSource::Unchanged() const {
  struct stat now;
  if (::fstat(fd_.get(), &now) != 0) return false;
  return now.st_size == opened_.st_size && SameTime(now.st_mtim, opened_.st_mtim);
}

// One pass over the file in a buffer of options_.buffer_size bytes. The
// buffer holds the lines of the last read and the start of a line not yet
// ended; a line that fills the whole buffer is measured on as it streams
// past ("spilled": its bytes before the buffer's first byte), keeping its
// last byte, which may be the CR of a CR LF.
template <typename Consumer>
StreamSource::PassEnd StreamSource::ReadLines(Consumer& consumer, Status* status) {
  if (read_before_ && ::lseek(fd_.get(), 0, SEEK_SET) != 0) {
    *status = Status::FromErrno(file_.path, errno);
    return PassEnd::kReadFailed;
  }
  read_before_ = true;
  const std::size_t capacity = options_.buffer_size;
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(capacity);
  char* const buffer = buffer_.get();

  std::size_t have = 0;       // bytes in the buffer
  std::uint64_t base = 0;     // the file position of buffer[0]
  std::uint64_t spilled = 0;  // bytes of the unfinished line before buffer[0]
  for (;;) {
    if (options_.before_read) options_.before_read(base + have);
    const ssize_t n = ::read(fd_.get(), buffer + have, capacity - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      *status = Status::FromErrno(file_.path, errno);
      return PassEnd::kReadFailed;
    }
    if (Consumer::kWatchesChanges && !Unchanged()) return PassEnd::kChanged;
    have += static_cast<std::size_t>(n);

    LineReader lines(std::string_view(buffer, have));
    const std::size_t text_end = lines.text().size();
    const bool last = n == 0 || text_end < have;  // the file or the text ends here
    std::size_t unfinished = 0;                   // where the line not yet ended begins
    while (!lines.AtEnd()) {
      const std::string_view line = lines.Next();
      const std::size_t begin = static_cast<std::size_t>(line.data() - buffer);
      const std::size_t end = begin + line.size();
      const bool ended = end < text_end;
      if (!ended && !last) break;
      const SourceLine source_line{base + begin - spilled, spilled + line.size(), ended && buffer[end] == '\r',
                                   spilled == 0 ? line.data() : nullptr};
      spilled = 0;
      if (!consumer.OnLine(source_line)) return PassEnd::kStopped;
      unfinished = lines.position();
    }
    if (last) return PassEnd::kDone;

    if (!consumer.ReleaseMemory()) return PassEnd::kStopped;
    if (unfinished == 0 && have == capacity) {
      spilled += have - 1;
      base += have - 1;
      buffer[0] = buffer[have - 1];
      have = 1;
    } else {
      std::memmove(buffer, buffer + unfinished, have - unfinished);
      base += unfinished;
      have -= unfinished;
    }
  }
}

}  // namespace vellumtide
