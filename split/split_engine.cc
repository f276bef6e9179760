#include "split/split_engine.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "base/path_rules.h"
#include "split/source_document.h"
#include "split/split_messages.h"

namespace vellumtide {

constexpr std::string_view kCrLf = "\r\n";

// Writes the parts of one splitter run. Lines ended by CR LF in the source
// are passed on in runs as long as possible, so most of the text goes out in
// a few large writes.
class SplitEngine::PartWriter {
 public:
  PartWriter(SplitEngine& engine, const SourceDocument& doc, SplitObserver& observer)
      : engine_(engine), doc_(doc), observer_(observer), text_(doc.text()) {}

  // Closes the current part (if any) and creates the next one.
  bool BeginPart() {
    if (writer_.is_open() && !EndPart()) return false;
    ++engine_.part_counter_;
    const std::string path = PartPath(doc_.path(), engine_.part_counter_);
    const Status status = writer_.Create(path);
    if (!status.ok()) return Fail(kMsgPartCreateFailed, status, /*remove=*/"");
    return true;
  }

  // Adds line `i` and CR LF to the current part.
  bool WriteLine(std::int32_t i) {
    const std::size_t start = doc_.line_start(i);
    const std::size_t end = doc_.line_end(i);
    const bool has_crlf = end + 1 < text_.size() && text_[end] == '\r' && text_[end + 1] == '\n';
    if (has_crlf && start == run_end_) {
      run_end_ = end + 2;
      return true;
    }
    if (!FlushRun()) return false;
    if (has_crlf) {
      run_start_ = start;
      run_end_ = end + 2;
      return true;
    }
    return Append(text_.substr(start, end - start)) && Append(kCrLf);
  }

  // Closes the last part. Returns false (after telling the user) on failure.
  bool Finish() { return EndPart(); }

 private:
  bool EndPart() {
    if (!FlushRun()) return false;
    const Status status = writer_.Close();
    if (!status.ok()) return Fail(kMsgPartWriteFailed, status, writer_.path());
    return true;
  }

  bool FlushRun() {
    if (run_end_ == run_start_) return true;
    const std::string_view run = text_.substr(run_start_, run_end_ - run_start_);
    run_start_ = run_end_ = kNoRun;
    return Append(run);
  }

  bool Append(std::string_view data) {
    const Status status = writer_.Append(data);
    if (!status.ok()) return Fail(kMsgPartWriteFailed, status, writer_.path());
    return true;
  }

  // An incomplete part is removed, so no cut-off part is mistaken for a
  // complete one.
  bool Fail(const char* prefix, const Status& status, std::string remove) {
    writer_.Abandon();
    if (!remove.empty()) ::unlink(remove.c_str());
    observer_.ShowMessage(prefix + status.message());
    return false;
  }

  static constexpr std::size_t kNoRun = static_cast<std::size_t>(-1);

  SplitEngine& engine_;
  const SourceDocument& doc_;
  SplitObserver& observer_;
  const std::string_view text_;
  BufferedFileWriter writer_;
  std::size_t run_start_ = kNoRun;
  std::size_t run_end_ = kNoRun;
};

std::string SplitEngine::PartPath(std::string_view source_path, std::int32_t k) {
  return PathBase(source_path) + std::to_string(k) + ".txt";
}

void SplitEngine::RemoveOldParts(const std::string& source_path) {
  for (std::int32_t k = 1; k <= kRemovedParts; ++k) {
    const std::string part = PartPath(source_path, k);
    if (CanOpenForReading(part)) ::unlink(part.c_str());
  }
}

bool SplitEngine::Split(const SourceDocument& doc, const SplitSettings& settings,
                        SplitObserver& observer) {
  RemoveOldParts(doc.path());
  part_counter_ = 0;

  if (!settings.size_off) {
    if (settings.kb_per_part > kDefaultKbPerPart || settings.kb_per_part < 1) {
      observer.ShowMessage(kMsgSizeRange);
      return false;
    }
    SplitBySize(doc, settings.kb_per_part, observer);
  }
  if (!settings.lines_off) {
    // min_parts() is at least 1 once a document has loaded.
    const std::int32_t most = doc.line_count() / std::max(doc.min_parts(), 1);
    if (settings.lines_per_part > most) {
      observer.ShowMessage(kMsgLinesLimitPrefix + std::to_string(most) + kMsgLinesLimitSuffix);
      return false;
    }
    SplitByLines(doc, settings.lines_per_part, observer);
  }
  if (!settings.count_off) {
    if (settings.file_count < doc.min_parts()) {
      observer.ShowMessage(kMsgCountMinPrefix + std::to_string(doc.min_parts()) + kMsgCountMinSuffix);
      return false;
    }
    SplitByCount(doc, settings.file_count, observer);
  }
  if (settings.size_off && settings.lines_off && settings.count_off) {
    SplitBySize(doc, kDefaultKbPerPart, observer);
  }
  return true;
}

template <typename Rule>
void SplitEngine::RunSplitter(const SourceDocument& doc, Rule begins_part, SplitObserver& observer) {
  PartWriter parts(*this, doc, observer);
  if (!parts.BeginPart()) return;
  const std::int32_t count = doc.line_count();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t length = doc.line_end(i) - doc.line_start(i);
    if (begins_part(i, length) && !parts.BeginPart()) return;
    if (!parts.WriteLine(i)) return;
  }
  if (!parts.Finish()) return;
  observer.SplitFinished(part_counter_);
  observer.ShowMessage(kMsgSplitComplete);
}

// Running totals count each line's bytes plus 2 for its CR LF; a line that
// would bring the total to the limit or past it begins a new part.
namespace {

class RunningTotal {
 public:
  explicit RunningTotal(std::uint64_t limit) : limit_(limit) {}
  bool BeginsPart(std::size_t length) {
    total_ += length + 2;
    if (total_ < limit_) return false;
    total_ = length + 2;
    return true;
  }

 private:
  std::uint64_t limit_;
  std::uint64_t total_ = 0;
};

}  // namespace

void SplitEngine::SplitBySize(const SourceDocument& doc, std::int32_t kb_per_part,
                              SplitObserver& observer) {
  const std::int32_t cap_kb = std::min(kb_per_part, kMaxKbPerPart);
  RunningTotal total(static_cast<std::uint64_t>(std::max(cap_kb, 0)) * 1024);
  RunSplitter(doc, [&](std::int32_t, std::size_t length) { return total.BeginsPart(length); },
              observer);
}

void SplitEngine::SplitByLines(const SourceDocument& doc, std::int32_t lines_per_part,
                               SplitObserver& observer) {
  RunSplitter(
      doc,
      [lines_per_part](std::int32_t i, std::size_t) {
        return lines_per_part > 0 && i > 0 && i % lines_per_part == 0;
      },
      observer);
}

void SplitEngine::SplitByCount(const SourceDocument& doc, std::int32_t file_count,
                               SplitObserver& observer) {
  const std::int64_t bytes =
      (static_cast<std::int64_t>(doc.size_kb()) * 512 + doc.line_count()) * 2;
  const std::int64_t budget = file_count > 0 ? bytes / file_count : 0;
  RunningTotal total(static_cast<std::uint64_t>(std::max<std::int64_t>(budget, 0)));
  RunSplitter(doc, [&](std::int32_t, std::size_t length) { return total.BeginsPart(length); },
              observer);
}

}  // namespace vellumtide
