#include "split/split_engine.h"

#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "base/file_io.h"
#include "base/path_rules.h"
#include "split/part_sink.h"
#include "split/part_writer.h"
#include "split/source_document.h"

namespace vellumtide {
namespace {

// Feeds the lines of a loaded document, all of them in memory.
class DocumentFeeder : public SplitFeeder {
 public:
  explicit DocumentFeeder(const SourceDocument& doc) : doc_(doc) {}

  const std::string& path() const override { return doc_.path(); }
  std::int32_t size_kb() const override { return doc_.size_kb(); }
  std::int32_t min_parts() const override { return doc_.min_parts(); }
  std::int32_t line_count() const override { return doc_.line_count(); }

  bool FeedLines(PartBoundaries rule, PartWriter& parts) override {
    const std::string_view text = doc_.text();
    const std::int32_t count = doc_.line_count();
    for (std::int32_t i = 0; i < count; ++i) {
      const std::size_t start = doc_.line_start(i);
      const std::size_t end = doc_.line_end(i);
      const bool crlf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
      if (rule.BeginsPart(end - start) && !parts.BeginPart()) return false;
      if (!parts.WriteLine(SourceLine{start, end - start, crlf, text.data() + start})) return false;
    }
    return true;
  }

 private:
  const SourceDocument& doc_;
};

// Runs one splitter: writes the feeder's lines into parts cut by `rule`.
// Returns whether every part was written.
bool RunSplitter(SplitFeeder& feeder, PartBoundaries rule, SplitReport* report) {
  const std::unique_ptr<PartSink> sink = feeder.NewSink(report);
  PartWriter parts(feeder.path(), *report, *sink);
  const bool written = parts.BeginPart() && feeder.FeedLines(rule, parts) && parts.Finish();
  // The report is the sink's until everything queued is done.
  if (!sink->Wait() || !written) return false;
  ++report->completed_runs;
  return true;
}

SplitReport Refused(SplitReport report, SplitOutcome outcome, std::int64_t limit) {
  report.outcome = outcome;
  report.limit = limit;
  return report;
}

}  // namespace

std::unique_ptr<PartSink> SplitFeeder::NewSink(SplitReport* report) { return NewDirectPartSink(report, nullptr); }

bool NeedsLineCount(const SplitSettings& settings) { return !settings.lines_off || !settings.count_off; }

std::vector<std::string> SplitEngine::RemoveOldParts(const std::string& source_path) {
  std::vector<std::string> removed;
  for (std::int32_t k = 1; k <= kRemovedParts; ++k) {
    std::string part = PartPath(source_path, k);
    if (CanOpenForReading(part) && ::unlink(part.c_str()) == 0) removed.push_back(std::move(part));
  }
  return removed;
}

SplitReport SplitEngine::Split(SplitFeeder& feeder, const SplitSettings& settings) {
  SplitReport report;
  report.removed = RemoveOldParts(feeder.path());

  if (!settings.size_off) {
    if (settings.kb_per_part > kDefaultKbPerPart || settings.kb_per_part < 1) {
      return Refused(std::move(report), SplitOutcome::kRefusedSize, 0);
    }
    if (!RunSplitter(feeder, PartBoundaries::BySize(settings.kb_per_part), &report)) return report;
  }
  if (!settings.lines_off) {
    // min_parts() is at least 1 once a document has loaded.
    const std::int32_t most = feeder.line_count() / std::max(feeder.min_parts(), 1);
    if (settings.lines_per_part > most) return Refused(std::move(report), SplitOutcome::kRefusedLines, most);
    if (!RunSplitter(feeder, PartBoundaries::ByLines(settings.lines_per_part), &report)) return report;
  }
  if (!settings.count_off) {
    if (settings.file_count < feeder.min_parts()) {
      return Refused(std::move(report), SplitOutcome::kRefusedCount, feeder.min_parts());
    }
    const PartBoundaries rule =
        PartBoundaries::ByCount(settings.file_count, feeder.size_kb(), feeder.line_count());
    if (!RunSplitter(feeder, rule, &report)) return report;
  }
  if (settings.size_off && settings.lines_off && settings.count_off) {
    RunSplitter(feeder, PartBoundaries::BySize(kDefaultKbPerPart), &report);
  }
  return report;
}

SplitReport SplitEngine::Split(const SourceDocument& doc, const SplitSettings& settings) {
  DocumentFeeder feeder(doc);
  return Split(feeder, settings);
}

}  // namespace vellumtide
