#include "split/part_writer.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "base/path_rules.h"

namespace vellumtide {
namespace {

constexpr std::string_view kCrLf = "\r\n";
// Runs of CR LF lines at least this long are copied by position where the
// sink prefers it; shorter ones are not worth a system call of their own.
constexpr std::uint64_t kMinCopy = 16 * 1024;

}  // namespace

PartWriter::PartWriter(const std::string& source_path, const SplitReport& report, PartSink& sink)
    : source_path_(source_path), sink_(sink), next_part_(static_cast<std::int32_t>(report.parts.size()) + 1) {}

bool PartWriter::BeginPart() {
  if (part_open_ && !EndPart()) return false;
  part_ = WrittenPart{PartPath(source_path_, next_part_++), 0, 0};
  sink_.Create(part_.path);
  part_open_ = true;
  return !sink_.failed();
}

bool PartWriter::WriteLine(const SourceLine& line) {
  ++part_.lines;
  part_.bytes += line.length + kCrLf.size();
  if (!line.crlf) {
    // The line end is added: the line goes out on its own.
    FlushRun();
    Write(line.position, line.length, line.bytes);
    Append(kCrLf.data(), kCrLf.size());
    return !sink_.failed();
  }
  if (run_end_ > run_start_ && line.position == run_end_) {
    // The run goes on in the source; if not in memory too (a new buffer),
    // it is copied from the file.
    if (run_bytes_ != nullptr && line.bytes != run_bytes_ + (run_end_ - run_start_)) run_bytes_ = nullptr;
  } else {
    FlushRun();
    run_start_ = run_end_ = line.position;
    run_bytes_ = line.bytes;
  }
  run_end_ += line.length + kCrLf.size();
  return !sink_.failed();
}

bool PartWriter::ReleaseMemory() {
  if (run_bytes_ != nullptr) {
    if (sink_.prefers_copy() && run_end_ - run_start_ >= kMinCopy) {
      run_bytes_ = nullptr;  // copied from the file later, with what follows
    } else {
      FlushRun();
    }
  }
  // What went into the block is the block's; views must go now.
  return !sink_.failed();
}

bool PartWriter::Drain() {
  FlushRun();
  FlushBlock();
  return sink_.Wait();
}

bool PartWriter::Finish() { return EndPart() && sink_.Wait(); }

void PartWriter::AbortForSource(SplitOutcome outcome, Status why) {
  run_start_ = run_end_;
  run_bytes_ = nullptr;
  used_ = 0;
  sink_.Abort(outcome, std::move(why));
}

bool PartWriter::EndPart() {
  FlushRun();
  FlushBlock();
  sink_.Close(std::move(part_));
  part_open_ = false;
  return !sink_.failed();
}

void PartWriter::FlushRun() {
  const std::uint64_t start = run_start_;
  const std::uint64_t length = run_end_ - start;
  const char* bytes = run_bytes_;
  run_start_ = run_end_;
  run_bytes_ = nullptr;
  if (length == 0) return;
  Write(start, length, sink_.prefers_copy() && length >= kMinCopy ? nullptr : bytes);
}

// Bytes in memory go through the block, or are written where they are when
// they are many and the sink can take them there; bytes only in the file
// are copied from it.
void PartWriter::Write(std::uint64_t position, std::uint64_t length, const char* bytes) {
  if (length == 0) return;
  if (bytes != nullptr && !(sink_.keeps_views() && length >= kMinCopy)) {
    Append(bytes, static_cast<std::size_t>(length));
    return;
  }
  FlushBlock();
  if (bytes != nullptr) {
    sink_.WriteView(std::string_view(bytes, static_cast<std::size_t>(length)));
  } else {
    sink_.Copy(position, length);
  }
}

void PartWriter::Append(const char* bytes, std::size_t length) {
  while (length > 0) {
    if (block_.empty()) block_ = sink_.Block();
    const std::size_t n = std::min(length, block_.size() - used_);
    std::memcpy(block_.data() + used_, bytes, n);
    used_ += n;
    bytes += n;
    length -= n;
    if (used_ == block_.size()) FlushBlock();
  }
}

void PartWriter::FlushBlock() {
  if (used_ == 0) return;
  sink_.Write(used_);
  block_ = {};
  used_ = 0;
}

}  // namespace vellumtide
