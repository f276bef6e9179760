/*
 * Loads a novel into the shared document, records its measures, and runs cuts, keeping the report
 * of the last cut carried out. Cut relies on a preceding successful Open.
 */
#include "gui/workspace.h"

#include "text/novel_source.h"

namespace vellumtide {

Status Workspace::Open(std::string path, std::string file_name) {
  NovelSource source = OpenNovelSource(path);
  if (!source.ok()) return source.status;
  // A file taken as is loads from its own bytes; any other loads from the GBK text the source
  // decoded.
  const Status status = source.as_is ? document_.Load(std::move(path), std::move(file_name))
                                     : document_.LoadText(std::move(path), std::move(file_name),
                                                          std::move(source.text.gbk));
  // On failure, loaded_ and has_loaded_ stay as the previous load left them.
  if (!status.ok()) return status;
  const ChapterScan chapters = FindChapters(document_.text(), ChapterRule());
  loaded_ = {.size_kb = document_.size_kb(),
             .line_count = document_.line_count(),
             .min_parts = document_.min_parts(),
             .path = document_.path(),
             .file_name = document_.file_name(),
             .encoding = source.text.encoding,
             .simplified = source.text.simplified,
             .chapter_rule = chapters.rule,
             .chapter_count = chapters.headings.size()};
  has_loaded_ = true;
  return status;
}

SplitReport Workspace::Cut(const SplitSettings& settings) {
  SplitReport report = SplitEngine::Split(document_, settings);
  // A refused report is not kept, so last_cut() still describes the previous carried-out cut.
  if (!report.refused()) last_cut_ = report;
  return report;
}

}  // namespace vellumtide
