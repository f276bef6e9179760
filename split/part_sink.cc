#include "split/part_sink.h"

#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/file_io.h"

namespace vellumtide {
namespace {

// Bytes of one block of room: a few of them stay in the processor's cache.
constexpr std::size_t kBlockSize = 256 * 1024;
// The writer's own buffer, for the bytes it reads when the kernel cannot copy.
constexpr std::size_t kCopyBufferSize = 64 * 1024;

// The file operations themselves, in the calling thread; records what they
// did in the report. After the first failure it does nothing.
class PartFiles {
 public:
  PartFiles(SplitReport* report, PositionalFile* file) : report_(report), file_(file), writer_(kCopyBufferSize) {}
  PartFiles(const PartFiles&) = delete;
  PartFiles& operator=(const PartFiles&) = delete;
  // A part still open was cut short: it is incomplete.
  ~PartFiles() {
    if (writer_.is_open()) Abandon();
  }

  bool failed() const { return failed_; }

  void Create(std::string path) {
    if (failed_) return;
    path_ = std::move(path);
    const Status status = writer_.Create(path_);
    if (status.ok()) return;
    failed_ = true;
    report_->outcome = SplitOutcome::kPartFailed;
    report_->failed_part = path_;
    report_->failed_creating = true;
    report_->failure = status;
  }

  void Write(std::string_view bytes) {
    if (!failed_) Check(writer_.Append(bytes));
  }

  void Copy(std::uint64_t offset, std::uint64_t length) {
    if (!failed_) Check(writer_.AppendFrom(file_->fd, file_->path, offset, length, &file_->kernel_copy));
  }

  void Close(WrittenPart part) {
    if (!failed_ && Check(writer_.Close())) report_->parts.push_back(std::move(part));
  }

  void Abort(SplitOutcome outcome, Status why) {
    if (failed_) return;
    if (writer_.is_open()) Abandon();
    failed_ = true;
    report_->outcome = outcome;
    report_->failure = std::move(why);
  }

 private:
  // A failure about the part is the part's; one about the source file (its
  // read failed, or it ended before bytes read earlier) is the source's.
  bool Check(const Status& status) {
    if (status.ok()) return true;
    Abandon();
    failed_ = true;
    if (status.path() == path_) {
      report_->outcome = SplitOutcome::kPartFailed;
      report_->failed_part = path_;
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
  void Abandon() {
    writer_.Abandon();
    ::unlink(path_.c_str());
  }

  SplitReport* report_;
  PositionalFile* file_;
  BufferedFileWriter writer_;
  std::string path_;  // the part open or last opened
  bool failed_ = false;
};

class DirectPartSink final : public PartSink {
 public:
  DirectPartSink(SplitReport* report, PositionalFile* file)
      : files_(report, file), file_(file), block_(std::make_unique_for_overwrite<char[]>(kBlockSize)) {}

  std::span<char> Block() override { return {block_.get(), kBlockSize}; }
  void Create(std::string path) override { files_.Create(std::move(path)); }
  void Write(std::size_t used) override { files_.Write(std::string_view(block_.get(), used)); }
  void WriteView(std::string_view bytes) override { files_.Write(bytes); }
  void Copy(std::uint64_t offset, std::uint64_t length) override { files_.Copy(offset, length); }
  void Close(WrittenPart part) override { files_.Close(std::move(part)); }
  void Abort(SplitOutcome outcome, Status why) override { files_.Abort(outcome, std::move(why)); }
  bool Wait() override { return !files_.failed(); }
  bool failed() const override { return files_.failed(); }
  bool keeps_views() const override { return true; }
  bool prefers_copy() const override { return file_ != nullptr && file_->kernel_copy; }

 private:
  PartFiles files_;
  PositionalFile* file_;
  std::unique_ptr<char[]> block_;
};

// A queue of operations and the thread that does them. Room comes from a few
// blocks that go round between the caller, who fills them, and the writer,
// who writes them and gives them back.
class ThreadedPartSink final : public PartSink {
 public:
  ThreadedPartSink(SplitReport* report, PositionalFile* file)
      : files_(report, file), prefers_copy_(file != nullptr && file->kernel_copy) {
    for (int i = 0; i < kBlocks; ++i) free_.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
    writer_ = std::thread([this] { Run(); });
  }

  ~ThreadedPartSink() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
  }

  std::span<char> Block() override {
    if (!current_) {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return !free_.empty(); });
      current_ = std::move(free_.back());
      free_.pop_back();
    }
    return {current_.get(), kBlockSize};
  }

  void Create(std::string path) override { Push(Op{.kind = Op::kCreate, .path = std::move(path)}); }
  void Write(std::size_t used) override { Push(Op{.kind = Op::kWrite, .block = std::move(current_), .length = used}); }
  void WriteView(std::string_view) override {}  // never: keeps_views() is false
  void Copy(std::uint64_t offset, std::uint64_t length) override {
    Push(Op{.kind = Op::kCopy, .offset = offset, .length = length});
  }
  void Close(WrittenPart part) override { Push(Op{.kind = Op::kClose, .part = std::move(part)}); }
  void Abort(SplitOutcome outcome, Status why) override {
    Push(Op{.kind = Op::kAbort, .outcome = outcome, .why = std::move(why)});
  }

  bool Wait() override {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return ops_.empty() && !busy_; });
    return !failed_.load();
  }
  bool failed() const override { return failed_.load(std::memory_order_relaxed); }
  bool keeps_views() const override { return false; }
  bool prefers_copy() const override { return prefers_copy_; }

 private:
  // Blocks of room, and operations queued at most (so that a caller far
  // ahead of the writer waits instead of queueing without end).
  static constexpr int kBlocks = 4;
  static constexpr std::size_t kMostQueued = 64;

  struct Op {
    enum Kind { kCreate, kWrite, kCopy, kClose, kAbort } kind = kCreate;
    std::string path{};
    std::unique_ptr<char[]> block{};
    std::uint64_t offset = 0;
    std::uint64_t length = 0;  // kWrite: bytes of `block`; kCopy: bytes to copy
    WrittenPart part{};
    SplitOutcome outcome = SplitOutcome::kDone;
    Status why{};
  };

  void Push(Op op) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      changed_.wait(lock, [this] { return ops_.size() < kMostQueued; });
      ops_.push_back(std::move(op));
    }
    changed_.notify_all();
  }

  void Do(Op& op) {
    switch (op.kind) {
      case Op::kCreate:
        files_.Create(std::move(op.path));
        break;
      case Op::kWrite:
        files_.Write(std::string_view(op.block.get(), op.length));
        break;
      case Op::kCopy:
        files_.Copy(op.offset, op.length);
        break;
      case Op::kClose:
        files_.Close(std::move(op.part));
        break;
      case Op::kAbort:
        files_.Abort(op.outcome, std::move(op.why));
        break;
    }
  }

  void Run() {
    for (;;) {
      Op op;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !ops_.empty() || stopping_; });
        if (ops_.empty()) return;
        op = std::move(ops_.front());
        ops_.pop_front();
        busy_ = true;
      }
      changed_.notify_all();  // room in the queue
      Do(op);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        busy_ = false;
        if (op.block) free_.push_back(std::move(op.block));
        if (files_.failed()) failed_.store(true);
      }
      changed_.notify_all();
    }
  }

  PartFiles files_;  // the writer thread's alone
  const bool prefers_copy_;
  std::unique_ptr<char[]> current_;  // the caller's block, between Block() and Write()

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Op> ops_;
  std::vector<std::unique_ptr<char[]>> free_;
  bool busy_ = false;  // the writer is doing an operation
  bool stopping_ = false;
  std::atomic<bool> failed_{false};
  std::thread writer_;
};

}  // namespace

Status SourceChangedStatus(const std::string& path) {
  return Status::Corruption(path, "changed while it was being split");
}

std::unique_ptr<PartSink> NewDirectPartSink(SplitReport* report, PositionalFile* file) {
  return std::make_unique<DirectPartSink>(report, file);
}

std::unique_ptr<PartSink> NewThreadedPartSink(SplitReport* report, PositionalFile* file) {
  try {
    return std::make_unique<ThreadedPartSink>(report, file);
  } catch (const std::system_error&) {
    // No thread to be had: the same operations, done at once.
    return NewDirectPartSink(report, file);
  }
}

}  // namespace vellumtide
