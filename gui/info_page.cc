/*
 * Shows facts about the loaded document in seven labels, each paired in rows_ with a function that
 * turns DocumentFacts into its text. The constructor lays out the labels and fills them with a
 * dash. Each Activated call refills every row from the workspace's loaded document, or with the
 * dash again when nothing is loaded.
 */
#include "gui/info_page.h"

#include "gui/control_ids.h"
#include "gui/layouts.h"
#include "gui/messages.h"
#include "gui/path_text.h"
#include "gui/workspace.h"

namespace vellumtide {
namespace {

// What every field shows before a document has loaded.
constexpr char kNothingLoaded[] = "—";

}  // namespace

InfoPage::InfoPage(const Workspace& workspace)
    : Page(InfoPageLayout()),
      workspace_(workspace),
      rows_{{file_name_, [](const DocumentFacts& f) { return PathFromBytes(f.file_name); }},
            {path_, [](const DocumentFacts& f) { return PathFromBytes(f.path); }},
            {size_kb_, [](const DocumentFacts& f) { return QString::number(f.size_kb); }},
            {line_count_, [](const DocumentFacts& f) { return QString::number(f.line_count); }},
            {min_parts_, [](const DocumentFacts& f) { return QString::number(f.min_parts); }},
            {encoding_, [](const DocumentFacts& f) { return EncodingText(f.encoding, f.simplified); }},
            {chapters_, [](const DocumentFacts& f) { return ChapterCountText(f.chapter_rule, f.chapter_count); }}} {
  LayOut({{kIdcInfoFileName, file_name_}, {kIdcInfoPath, path_}, {kIdcInfoSizeKb, size_kb_},
          {kIdcInfoLineCount, line_count_}, {kIdcInfoMinParts, min_parts_}, {kIdcInfoEncoding, encoding_},
          {kIdcInfoChapters, chapters_}});
  // Filling the rows here means each label shows the dash before the first Activated call.
  for (const Row& row : rows_) row.display->SetFullText(QString::fromUtf8(kNothingLoaded));
}

InfoPage::~InfoPage() = default;

void InfoPage::Activated() {
  const bool loaded = workspace_.has_loaded();
  for (const Row& row : rows_) {
    // The document is read on every activation, so the labels follow whatever the workspace loaded
    // last.
    row.display->SetFullText(loaded ? row.text(workspace_.loaded()) : QString::fromUtf8(kNothingLoaded));
  }
}

}  // namespace vellumtide
