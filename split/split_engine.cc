#include "split/split_engine.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "base/path_rules.h"
#include "split/source_document.h"

namespace vellumtide {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// Writes the parts of one splitter run into report->parts, numbering them on
// from the parts already there. Lines ended by CR LF in the source are
// passed on in runs as long as possible, so most of the text goes out in a
// few large writes.
class PartWriter {
 public:
  PartWriter(const SourceDocument& doc, SplitReport* report)
      : doc_(doc), text_(doc.text()), report_(report) {}

  // Closes the current part (if any) and creates the next one.
  bool BeginPart() {
    if (writer_.is_open() && !EndPart()) return false;
    part_ = WrittenPart{PartPath(doc_.path(), static_cast<std::int32_t>(report_->parts.size()) + 1), 0, 0};
    const Status status = writer_.Create(part_.path);
    if (!status.ok()) return Fail(/*creating=*/true, status);
    return true;
  }

  // Adds line `i` and CR LF to the current part.
  bool WriteLine(std::int32_t i) {
    const std::size_t start = doc_.line_start(i);
    const std::size_t end = doc_.line_end(i);
    ++part_.lines;
    part_.bytes += end - start + kCrLf.size();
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

  // Closes the last part. Returns false (the failure is in the report) when
  // it could not be written.
  bool Finish() { return EndPart(); }

 private:
  bool EndPart() {
    if (!FlushRun()) return false;
    const Status status = writer_.Close();
    if (!status.ok()) return Fail(/*creating=*/false, status);
    report_->parts.push_back(std::move(part_));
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
    if (!status.ok()) return Fail(/*creating=*/false, status);
    return true;
  }

  // An incomplete part is removed, so no cut-off part is mistaken for a
  // complete one.
  bool Fail(bool creating, const Status& status) {
    writer_.Abandon();
    if (!creating) ::unlink(part_.path.c_str());
    report_->outcome = SplitOutcome::kPartFailed;
    report_->failed_part = part_.path;
    report_->failed_creating = creating;
    report_->failure = status;
    return false;
  }

  static constexpr std::size_t kNoRun = static_cast<std::size_t>(-1);

  const SourceDocument& doc_;
  const std::string_view text_;
  SplitReport* report_;
  WrittenPart part_;  // the part being written
  BufferedFileWriter writer_;
  std::size_t run_start_ = kNoRun;
  std::size_t run_end_ = kNoRun;
};

// Writes doc's lines into parts; `begins_part(i, length)` tells whether line
// i (of `length` bytes) begins a new part. Returns whether every part was
// written.
template <typename Rule>
bool RunSplitter(const SourceDocument& doc, Rule begins_part, SplitReport* report) {
  PartWriter parts(doc, report);
  if (!parts.BeginPart()) return false;
  const std::int32_t count = doc.line_count();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t length = doc.line_end(i) - doc.line_start(i);
    if (begins_part(i, length) && !parts.BeginPart()) return false;
    if (!parts.WriteLine(i)) return false;
  }
  if (!parts.Finish()) return false;
  ++report->completed_runs;
  return true;
}

// Running totals count each line's bytes plus 2 for its CR LF; a line that
// would bring the total to the limit or past it begins a new part.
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

bool SplitByBudget(const SourceDocument& doc, std::uint64_t budget, SplitReport* report) {
  RunningTotal total(budget);
  return RunSplitter(doc, [&](std::int32_t, std::size_t length) { return total.BeginsPart(length); }, report);
}

bool SplitBySize(const SourceDocument& doc, std::int32_t kb_per_part, SplitReport* report) {
  const std::int32_t cap_kb = std::min(kb_per_part, SplitEngine::kMaxKbPerPart);
  return SplitByBudget(doc, static_cast<std::uint64_t>(std::max(cap_kb, 0)) * 1024, report);
}

bool SplitByLines(const SourceDocument& doc, std::int32_t lines_per_part, SplitReport* report) {
  return RunSplitter(
      doc,
      [lines_per_part](std::int32_t i, std::size_t) {
        return lines_per_part > 0 && i > 0 && i % lines_per_part == 0;
      },
      report);
}

bool SplitByCount(const SourceDocument& doc, std::int32_t file_count, SplitReport* report) {
  const std::int64_t bytes = (static_cast<std::int64_t>(doc.size_kb()) * 512 + doc.line_count()) * 2;
  const std::int64_t budget = file_count > 0 ? bytes / file_count : 0;
  return SplitByBudget(doc, static_cast<std::uint64_t>(std::max<std::int64_t>(budget, 0)), report);
}

SplitReport Refused(SplitReport report, SplitOutcome outcome, std::int64_t limit) {
  report.outcome = outcome;
  report.limit = limit;
  return report;
}

}  // namespace

std::vector<std::string> SplitEngine::RemoveOldParts(const std::string& source_path) {
  std::vector<std::string> removed;
  for (std::int32_t k = 1; k <= kRemovedParts; ++k) {
    std::string part = PartPath(source_path, k);
    if (CanOpenForReading(part) && ::unlink(part.c_str()) == 0) removed.push_back(std::move(part));
  }
  return removed;
}

SplitReport SplitEngine::Split(const SourceDocument& doc, const SplitSettings& settings) {
  SplitReport report;
  report.removed = RemoveOldParts(doc.path());

  if (!settings.size_off) {
    if (settings.kb_per_part > kDefaultKbPerPart || settings.kb_per_part < 1) {
      return Refused(std::move(report), SplitOutcome::kRefusedSize, 0);
    }
    if (!SplitBySize(doc, settings.kb_per_part, &report)) return report;
  }
  if (!settings.lines_off) {
    // min_parts() is at least 1 once a document has loaded.
    const std::int32_t most = doc.line_count() / std::max(doc.min_parts(), 1);
    if (settings.lines_per_part > most) return Refused(std::move(report), SplitOutcome::kRefusedLines, most);
    if (!SplitByLines(doc, settings.lines_per_part, &report)) return report;
  }
  if (!settings.count_off) {
    if (settings.file_count < doc.min_parts()) {
      return Refused(std::move(report), SplitOutcome::kRefusedCount, doc.min_parts());
    }
    if (!SplitByCount(doc, settings.file_count, &report)) return report;
  }
  if (settings.size_off && settings.lines_off && settings.count_off) {
    SplitBySize(doc, kDefaultKbPerPart, &report);
  }
  return report;
}

}  // namespace vellumtide
