#include "split/part_writer.h"

#include <unistd.h>

#include <string_view>
#include <utility>

#include "base/path_rules.h"

namespace vellumtide {

constexpr std::string_view kCrLf = "\r\n";
// Runs of CR LF lines at least this long are copied inside the kernel.
constexpr std::uint64_t kMinKernelCopy = 16 * 1024;

Status SourceChangedStatus(const std::string& path) {
  return Status::Corruption(path, "changed while it was being split");
}

PartWriter::PartWriter(const std::string& source_path, SplitReport* report, PositionalFile* file)
    : source_path_(source_path), report_(report), file_(file) {}

PartWriter::~PartWriter() {
  // Only a split cut short by an exception gets here with a part open.
  if (writer_.is_open()) Abandon();
}

bool PartWriter::BeginPart() {
  if (writer_.is_open() && !EndPart()) return false;
  part_ = WrittenPart{PartPath(source_path_, static_cast<std::int32_t>(report_->parts.size()) + 1), 0, 0};
  const Status status = writer_.Create(part_.path);
  if (!status.ok()) {
    report_->outcome = SplitOutcome::kPartFailed;
    report_->failed_part = part_.path;
    report_->failed_creating = true;
    report_->failure = status;
    return false;
  }
  return true;
}

bool PartWriter::WriteLine(const SourceLine& line) {
  ++part_.lines;
  part_.bytes += line.length + kCrLf.size();
  if (!line.crlf) {
    // The line end is added: the line goes out on its own.
    return FlushRun() && Write(line.position, line.length, line.bytes) && Check(writer_.Append(kCrLf));
  }
  if (run_end_ > run_start_ && line.position == run_end_) {
    // The run goes on in the source; if not in memory too (a new buffer),
    // it is copied from the file.
    if (run_bytes_ != nullptr && line.bytes != run_bytes_ + (run_end_ - run_start_)) run_bytes_ = nullptr;
  } else {
    if (!FlushRun()) return false;
    run_start_ = run_end_ = line.position;
    run_bytes_ = line.bytes;
  }
  run_end_ += line.length + kCrLf.size();
  return true;
}

bool PartWriter::ReleaseMemory() {
  if (run_bytes_ == nullptr) return true;
  if (file_ != nullptr && file_->kernel_copy) {
    run_bytes_ = nullptr;  // the kernel copies it from the file later
    return true;
  }
  return FlushRun();
}

bool PartWriter::Flush() { return FlushRun(); }

bool PartWriter::Finish() { return EndPart(); }

void PartWriter::AbortForSource(SplitOutcome outcome, Status why) {
  if (writer_.is_open()) Abandon();
  report_->outcome = outcome;
  report_->failure = std::move(why);
}

bool PartWriter::EndPart() {
  if (!FlushRun() || !Check(writer_.Close())) return false;
  report_->parts.push_back(std::move(part_));
  return true;
}

bool PartWriter::FlushRun() {
  const std::uint64_t start = run_start_;
  const char* bytes = run_bytes_;
  run_start_ = run_end_;
  run_bytes_ = nullptr;
  const std::uint64_t length = run_end_ - start;
  // Short runs are not worth a system call of their own.
  const bool kernel_copy = file_ != nullptr && file_->kernel_copy && length >= kMinKernelCopy;
  return Write(start, length, kernel_copy ? nullptr : bytes);
}

bool PartWriter::Write(std::uint64_t position, std::uint64_t length, const char* bytes) {
  if (length == 0) return true;
  if (bytes != nullptr) return Check(writer_.Append(std::string_view(bytes, length)));
  return Check(writer_.AppendFrom(file_->fd, file_->path, position, length, &file_->kernel_copy));
}

// A failure about the part is the part's; one about the source file (its
// read failed, or it ended before bytes read earlier) is the source's.
bool PartWriter::Check(const Status& status) {
  if (status.ok()) return true;
  Abandon();
  if (status.path() == part_.path) {
    report_->outcome = SplitOutcome::kPartFailed;
    report_->failed_part = part_.path;
    report_->failed_creating = false;
    report_->failure = status;
  } else if (status.code() == StatusCode::kCorruption) {
    report_->outcome = SplitOutcome::kSourceChanged;
    report_->failure = SourceChangedStatus(status.path());
  } else {
    report_->outcome = SplitOutcome::kSourceFailed;
    report_->failure = status;
  }
  return false;
}

// An incomplete part is removed, so no cut-off part is mistaken for a
// complete one.
void PartWriter::Abandon() {
  writer_.Abandon();
  ::unlink(part_.path.c_str());
}

}  // namespace vellumtide
