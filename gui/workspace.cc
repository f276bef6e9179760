#include "gui/workspace.h"

namespace vellumtide {

Status Workspace::Open(std::string path, std::string file_name) {
  Status status = document_.Load(std::move(path), std::move(file_name));
  if (status.ok()) {
    loaded_ = {document_.size_kb(), document_.line_count(), document_.min_parts(), document_.path(),
               document_.file_name()};
    has_loaded_ = true;
  }
  return status;
}

SplitReport Workspace::Cut(const SplitSettings& settings) {
  SplitReport report = SplitEngine::Split(document_, settings);
  if (!report.refused()) last_cut_ = report;
  return report;
}

}  // namespace vellumtide
