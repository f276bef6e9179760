#include "gui/workspace.h"

#include "base/path_rules.h"

namespace vellumtide {
namespace {

// Passes everything on to the page's observer and notes the parts of every
// splitter run that completed.
class PartsObserver : public SplitObserver {
 public:
  PartsObserver(const SourceDocument& document, std::vector<std::string>& parts, SplitObserver& observer)
      : document_(document), parts_(parts), observer_(observer) {}
  void ShowMessage(const std::string& text) override { observer_.ShowMessage(text); }
  void SplitFinished(std::int32_t part_count) override {
    parts_.clear();
    for (std::int32_t k = 1; k <= part_count; ++k) parts_.push_back(SplitEngine::PartPath(document_.path(), k));
    observer_.SplitFinished(part_count);
  }

 private:
  const SourceDocument& document_;
  std::vector<std::string>& parts_;
  SplitObserver& observer_;
};

}  // namespace

Status Workspace::Open(std::string path, std::string file_name) {
  if (document_.Load(std::move(path), std::move(file_name)) != LoadOutcome::kLoaded) {
    return Status::Error("cannot load " + document_.path());
  }
  loaded_ = {document_.size_kb(), document_.line_count(), document_.min_parts(), document_.path(),
             document_.file_name()};
  return Status::OK();
}

bool Workspace::Split(const SplitSettings& settings, SplitObserver& observer) {
  SplitEngine engine;
  PartsObserver parts(document_, parts_, observer);
  return engine.Split(document_, settings, parts);
}

}  // namespace vellumtide
