#include "split/split_engine.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.h"
#include "base/path_rules.h"
#include "split/part_manifest.h"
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
  std::uint64_t source_length() const override { return doc_.byte_length(); }
  std::uint64_t text_length() const override { return doc_.text().size(); }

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

  Status CountParts(PartBoundaries rule, std::int64_t* parts) override {
    PartCounter counter(rule);
    counter.Add(doc_.text());
    *parts = counter.parts();
    return Status::OK();
  }

 private:
  const SourceDocument& doc_;
};

// The splitter runs of a split, in order, or the check that refused it.
struct SplitPlan {
  SplitOutcome refusal = SplitOutcome::kDone;
  std::int64_t limit = 0;
  std::vector<PartBoundaries> runs;
};

SplitPlan PlanSplit(SplitFeeder& feeder, const SplitSettings& settings) {
  SplitPlan plan;
  if (!settings.size_off) {
    if (settings.kb_per_part > SplitEngine::kDefaultKbPerPart || settings.kb_per_part < 1) {
      plan.refusal = SplitOutcome::kRefusedSize;
      return plan;
    }
    plan.runs.push_back(PartBoundaries::BySize(settings.kb_per_part));
  }
  if (!settings.lines_off) {
    // min_parts() is at least 1 once a document has loaded.
    const std::int32_t most = feeder.line_count() / std::max(feeder.min_parts(), 1);
    if (settings.lines_per_part > most) {
      plan.refusal = SplitOutcome::kRefusedLines;
      plan.limit = most;
      return plan;
    }
    plan.runs.push_back(PartBoundaries::ByLines(settings.lines_per_part));
  }
  if (!settings.count_off) {
    if (settings.file_count < feeder.min_parts()) {
      plan.refusal = SplitOutcome::kRefusedCount;
      plan.limit = feeder.min_parts();
      return plan;
    }
    plan.runs.push_back(PartBoundaries::ByCount(settings.file_count, feeder.size_kb(), feeder.line_count()));
  }
  if (plan.runs.empty()) plan.runs.push_back(PartBoundaries::BySize(SplitEngine::kDefaultKbPerPart));
  return plan;
}

// Finds the files that the planned runs would overwrite although no split
// of this source wrote them. The parts are counted (a pass over the lines)
// only when such a file exists at all. Returns false, with the failure in
// `report`, when the lines cannot be read.
bool FindTakenNames(SplitFeeder& feeder, const SplitPlan& plan, const PartManifest& manifest, SplitReport* report) {
  const std::vector<FoundPart> unrecorded = UnrecordedParts(feeder.path(), manifest);
  if (unrecorded.empty()) return true;
  std::int64_t parts = 0;
  for (const PartBoundaries& rule : plan.runs) {
    std::int64_t run_parts = 0;
    Status status = feeder.CountParts(rule, &run_parts);
    if (!status.ok()) {
      report->outcome = SplitOutcome::kSourceFailed;
      report->failure = std::move(status);
      return false;
    }
    parts += run_parts;
  }
  for (const FoundPart& found : unrecorded) {
    if (found.number <= parts) report->taken.push_back(found.path);
  }
  return true;
}

// Removes the recorded parts that still exist. Returns the numbers of those
// that could not be removed (they stay recorded).
std::set<std::int32_t> RemoveRecordedParts(const std::string& source_path, const PartManifest& manifest,
                                           std::vector<std::string>* removed) {
  std::set<std::int32_t> kept;
  for (const std::int32_t k : manifest.parts()) {
    std::string part = PartPath(source_path, k);
    if (::unlink(part.c_str()) == 0) {
      removed->push_back(std::move(part));
    } else if (errno != ENOENT) {
      kept.insert(k);
    }
  }
  return kept;
}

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

}  // namespace

std::unique_ptr<PartSink> SplitFeeder::NewSink(SplitReport* report) { return NewDirectPartSink(report, nullptr); }

bool NeedsLineCount(const SplitSettings& settings) { return !settings.lines_off || !settings.count_off; }

SplitReport SplitEngine::Split(SplitFeeder& feeder, const SplitSettings& settings) {
  SplitReport report;
  const SplitPlan plan = PlanSplit(feeder, settings);
  if (plan.refusal != SplitOutcome::kDone) {
    report.outcome = plan.refusal;
    report.limit = plan.limit;
    return report;
  }
  const PartManifest manifest = PartManifest::Load(feeder.path());
  if (!FindTakenNames(feeder, plan, manifest, &report)) return report;
  if (!report.taken.empty() && !settings.take_over) {
    report.outcome = SplitOutcome::kRefusedTaken;
    return report;
  }

  // A file taken over is replaced, never written through (it may be a link
  // to somewhere else); a folder stays and its part then fails.
  for (const std::string& taken : report.taken) ::unlink(taken.c_str());
  std::set<std::int32_t> recorded = RemoveRecordedParts(feeder.path(), manifest, &report.removed);
  for (const PartBoundaries& rule : plan.runs) {
    if (!RunSplitter(feeder, rule, &report)) break;
  }
  for (std::size_t k = 1; k <= report.parts.size(); ++k) recorded.insert(static_cast<std::int32_t>(k));
  report.manifest = PartManifest::Store(feeder.path(), recorded);
  report.source_length = feeder.source_length();
  report.text_length = feeder.text_length();
  return report;
}

SplitReport SplitEngine::Split(const SourceDocument& doc, const SplitSettings& settings) {
  DocumentFeeder feeder(doc);
  return Split(feeder, settings);
}

}  // namespace vellumtide
