// Workspace: what the pages of the main window share. It holds the source
// document loaded on the split page and the report of the last cut. The
// split page opens documents and cuts through it; the information page
// shows the measures of the document that loaded; the generator page lists
// the parts of the last cut. Pages never refer to one another, only to the
// workspace.
#ifndef VELLUMTIDE_GUI_WORKSPACE_H_
#define VELLUMTIDE_GUI_WORKSPACE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "base/status.h"
#include "split/source_document.h"
#include "split/split_engine.h"
#include "split/split_report.h"
#include "text/chapters.h"
#include "text/encoding.h"

namespace vellumtide {

// The measures of a document that loaded, as they were when it loaded:
// those of its GBK text (for a GBK file, the file). Paths and names are
// bytes as the file system gives them.
struct DocumentFacts {
  std::int32_t size_kb = 0;
  std::int32_t line_count = 0;
  std::int32_t min_parts = 0;
  std::string path;
  std::string file_name;
  // The file's encoding, and whether its text was simplified.
  Encoding encoding = Encoding::kGbk;
  bool simplified = false;
  // The chapter headings the automatic rule finds, and the rule that found
  // them (kNone when there are none).
  ChapterRuleUsed chapter_rule = ChapterRuleUsed::kNone;
  std::size_t chapter_count = 0;
};

class Workspace {
 public:
  // Loads the file at `path` (whose last component the user sees as
  // `file_name`) as the source document, as the text layer takes a novel
  // (text/novel_source.h), everything detected: a GBK file as its bytes,
  // any other decoded into GBK (simplified when mainly traditional), so
  // that the parts of a cut are GBK. On success its measures become
  // loaded(). Returns the load's status; after a failure loaded() still
  // tells of the last document that loaded, and no cut may run until a load
  // succeeds again.
  Status Open(std::string path, std::string file_name);

  // Returns whether a document has loaded since the workspace was made.
  bool has_loaded() const { return has_loaded_; }
  // Returns the measures of the document that loaded last (all zero and
  // empty before the first).
  const DocumentFacts& loaded() const { return loaded_; }

  // Makes `path` the path that names the parts of the next cut; the lines
  // stay those of the document.
  void SetPartsPath(std::string path) { document_.set_path(std::move(path)); }

  // Cuts the document with `settings` (see SplitEngine::Split) and returns
  // what the cut did. A cut that was carried out, also one that stopped at
  // a part (not refused()), becomes last_cut(): its parts are those on disk.
  // REQUIRES: the last Open succeeded.
  SplitReport Cut(const SplitSettings& settings);

  // Returns the report of the last cut that was carried out; before the
  // first, a report without parts. A refused cut leaves it as it was.
  const SplitReport& last_cut() const { return last_cut_; }

 private:
  SourceDocument document_;
  bool has_loaded_ = false;
  DocumentFacts loaded_;
  SplitReport last_cut_;
};

}  // namespace vellumtide

#endif  // VELLUMTIDE_GUI_WORKSPACE_H_
