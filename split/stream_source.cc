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

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

StreamSource::StreamSource(StreamOptions options) : options_(std::move(options)) {
  options_.buffer_size = std::max<std::size_t>(options_.buffer_size, 64);
}

StreamSource::~StreamSource() = default;

Status StreamSource::Open(std::string path) {
  file_.path = std::move(path);
  file_.fd = -1;
  counted_ = false;
  read_before_ = false;
  position_ = 0;
  std::uint64_t length = 0;
  Status status = OpenForReading(file_.path, &fd_, &length);
  if (!status.ok()) return status;
  if (::fstat(fd_.get(), &opened_) != 0) return Status::FromErrno(file_.path, errno);
  file_.fd = fd_.get();
  switch (options_.kernel_copy) {
    case StreamOptions::KernelCopy::kWhereItSaves:
      file_.kernel_copy = FileSystemCopiesItself(file_.fd);
      break;
    case StreamOptions::KernelCopy::kWhereAllowed:
      file_.kernel_copy = true;
      break;
    case StreamOptions::KernelCopy::kNever:
      file_.kernel_copy = false;
      break;
  }
  byte_length_ = length;
  text_length_ = length;
  size_kb_ = SizeInKb(length);
  min_parts_ = MinimumPartCount(length);
  return Status::OK();
}

Status StreamSource::CountLines() {
  Status status = Rewind();
  if (!status.ok()) return status;
  char* const buffer = Buffer();
  LineCounter counter;
  for (;;) {
    std::size_t got = 0;
    status = Read(buffer, options_.buffer_size, &got);
    if (!status.ok()) return status;
    if (got == 0) break;
    if (!counter.Add(std::string_view(buffer, got))) {
      const std::size_t end = std::string_view(buffer, got).find('\x1a');
      if (end != std::string_view::npos) text_length_ = position_ - got + end;
      break;
    }
  }
  if (counter.lines() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    return Status::InvalidArgument(file_.path, "more lines than a line count holds");
  }
  line_count_ = static_cast<std::int32_t>(counter.lines());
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
  Status status = Rewind();
  if (!status.ok()) return status;
  char* const buffer = Buffer();
  PartCounter counter(rule);
  for (;;) {
    std::size_t got = 0;
    status = Read(buffer, options_.buffer_size, &got);
    if (!status.ok()) return status;
    if (got == 0 || !counter.Add(std::string_view(buffer, got))) break;
  }
  *parts = counter.parts();
  return Status::OK();
}

bool StreamSource::FeedLines(PartBoundaries rule, PartWriter& parts) {
  Status status = Rewind();
  const PassEnd end = status.ok() ? FeedPass(rule, parts, &status) : PassEnd::kReadFailed;
  switch (end) {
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
  if (!parts.Drain()) return false;
  if (!Unchanged()) {
    parts.AbortForSource(SplitOutcome::kSourceChanged, SourceChangedStatus(file_.path));
    return false;
  }
  return true;
}

std::unique_ptr<PartSink> StreamSource::NewSink(SplitReport* report) {
  return options_.writer_thread ? NewThreadedPartSink(report, &file_) : NewDirectPartSink(report, &file_);
}

Status StreamSource::Rewind() {
  if (read_before_ && ::lseek(fd_.get(), 0, SEEK_SET) != 0) return Status::FromErrno(file_.path, errno);
  read_before_ = true;
  position_ = 0;
  return Status::OK();
}

char* StreamSource::Buffer() {
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(options_.buffer_size);
  return buffer_.get();
}

Status StreamSource::Read(char* out, std::size_t size, std::size_t* got) {
  for (;;) {
    if (options_.before_read) options_.before_read(position_);
    const ssize_t n = ::read(fd_.get(), out, size);
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      position_ += *got;
      return Status::OK();
    }
    if (errno != EINTR) return Status::FromErrno(file_.path, errno);
  }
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
StreamSource::PassEnd StreamSource::FeedPass(PartBoundaries rule, PartWriter& parts, Status* status) {
  const std::size_t capacity = options_.buffer_size;
  char* const buffer = Buffer();
  std::size_t have = 0;       // bytes in the buffer
  std::uint64_t base = 0;     // the file position of buffer[0]
  std::uint64_t spilled = 0;  // bytes of the unfinished line before buffer[0]
  for (;;) {
    std::size_t got = 0;
    *status = Read(buffer + have, capacity - have, &got);
    if (!status->ok()) return PassEnd::kReadFailed;
    if (!Unchanged()) return PassEnd::kChanged;
    have += got;

    LineReader lines(std::string_view(buffer, have));
    const std::size_t text_end = lines.text().size();
    const bool last = got == 0 || text_end < have;  // the file or the text ends here
    if (text_end < have) text_length_ = base + text_end;
    std::size_t unfinished = 0;                     // where the line not yet ended begins
    bool crlf_text = true;                          // the last line ended in CR LF
    while (!lines.AtEnd()) {
      if (crlf_text && spilled == 0) {
        // Lines that end in CR LF, none beginning a part, go as one run.
        const std::size_t at = lines.position();
        const LineReader::Run run = lines.SkipCrLfLines(rule.RoomInBytes(), rule.RoomInLines());
        if (run.lines > 0) {
          rule.Skip(run.bytes, run.lines);
          if (!parts.WriteCrLfLines(base + at, run.bytes, run.lines, buffer + at)) return PassEnd::kStopped;
          unfinished = lines.position();
          if (lines.AtEnd()) break;
        }
      }
      const std::string_view line = lines.Next();
      const std::size_t begin = static_cast<std::size_t>(line.data() - buffer);
      const std::size_t end = begin + line.size();
      const bool ended = end < text_end;
      if (!ended && !last) break;
      const SourceLine source_line{base + begin - spilled, spilled + line.size(), ended && buffer[end] == '\r',
                                   spilled == 0 ? line.data() : nullptr};
      spilled = 0;
      crlf_text = source_line.crlf;
      if (rule.BeginsPart(source_line.length) && !parts.BeginPart()) return PassEnd::kStopped;
      if (!parts.WriteLine(source_line)) return PassEnd::kStopped;
      unfinished = lines.position();
    }
    if (last) return PassEnd::kDone;

    if (!parts.ReleaseMemory()) return PassEnd::kStopped;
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
