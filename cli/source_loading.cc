#include "cli/source_loading.h"

#include <iostream>
#include <utility>

#include "base/line_reader.h"
#include "base/path_rules.h"
#include "cli/messages.h"
#include "kyd/rare_chars.h"
#include "split/source_document.h"
#include "split/stream_source.h"
#include "text/byte_source.h"
#include "text/novel_source.h"
#include "text/text_survey.h"

namespace vellumtide::cli {
namespace {

// Tells why a source could not be used: "error file!", and whether it
// opened but its text could not be read.
bool ReportSourceFailure(const std::string& path, bool opened) {
  std::cerr << kMsgErrorFile << '\n';
  if (opened) std::cerr << path << ": the text could not be read\n";
  return false;
}

// Surveys the GBK file at `path` as it is read. Prints the reason and
// returns false when it cannot be read.
bool SurveyGbkFile(const std::string& path, const ChapterRule& rule, TextSurvey* survey) {
  const RareCharMap map;
  TextSurveyor surveyor(map, rule);
  ByteSource source("");
  Status status = ByteSource::Open(path, &source);
  for (bool more = status.ok(); more;) {
    std::string_view piece;
    status = source.Fill(1 << 20, &piece);
    if (!status.ok()) break;
    more = surveyor.Add(piece) && !source.exhausted();
    source.Consume(piece.size());
  }
  if (!status.ok()) return ReportSourceFailure(path, /*opened=*/true);
  *survey = surveyor.Finish();
  return true;
}

// Measures the GBK file at `path` as it is read into `*info`.
bool CountGbkFile(const std::string& path, NovelInfo* info) {
  StreamSource source;
  if (!source.Open(path).ok()) return ReportSourceFailure(path, /*opened=*/false);
  if (!source.CountLines().ok()) return ReportSourceFailure(path, /*opened=*/true);
  info->size_kb = source.size_kb();
  info->line_count = static_cast<std::uint64_t>(source.line_count());
  info->min_parts = source.min_parts();
  return true;
}

// Splits the regular GBK file at `path` as it is read.
bool SplitGbkFile(const std::string& path, const SplitSettings& settings, SplitReport* report) {
  StreamSource source;
  if (!source.Open(path).ok()) return ReportSourceFailure(path, /*opened=*/false);
  const Status read = NeedsLineCount(settings) ? source.CountLines() : source.Probe();
  if (!read.ok()) return ReportSourceFailure(path, /*opened=*/true);
  *report = SplitEngine::Split(source, settings);
  return true;
}

}  // namespace

bool ReadNovelInfo(const std::string& path, const DecodeOptions& options, const ChapterRule& rule,
                   NovelInfo* info) {
  NovelSource source = OpenNovelSource(path, options);
  if (!source.ok()) return ReportSourceFailure(path, source.opened);
  if (source.as_is) {
    info->text = std::move(source.text);
    TextSurvey survey;
    if (!CountGbkFile(path, info) || !SurveyGbkFile(path, rule, &survey)) return false;
    info->text.line_ends = survey.line_ends;
    info->text.losses = std::move(survey.losses);
    info->chapters = std::move(survey.chapters);
    return true;
  }
  DecodedText& text = source.text;
  LineCounter lines;
  lines.Add(text.gbk);
  info->size_kb = SizeInKb(text.gbk.size());
  info->line_count = lines.lines();
  info->min_parts = MinimumPartCount(text.gbk.size());
  info->chapters = FindChapters(text.gbk, rule);
  text.gbk = std::string();
  info->text = std::move(text);
  return true;
}

bool SplitNovel(const std::string& path, const DecodeOptions& options, const SplitSettings& settings,
                SplitReport* report, DecodedText* text) {
  NovelSource source = OpenNovelSource(path, options);
  if (!source.ok()) return ReportSourceFailure(path, source.opened);
  *text = std::move(source.text);
  if (source.as_is) return SplitGbkFile(path, settings, report);
  SourceDocument doc;
  const Status loaded = doc.LoadText(path, std::string(FileNameOf(path)), std::move(text->gbk));
  text->gbk = std::string();
  if (!loaded.ok()) return ReportSourceFailure(path, /*opened=*/true);
  *report = SplitEngine::Split(doc, settings);
  return true;
}

}  // namespace vellumtide::cli
