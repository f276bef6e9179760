/*
 * Opens a novel through OpenNovelSource and branches on its as_is flag. A file that can be taken
 * as GBK bytes is reopened by path and streamed: once for its size and line count and once for its
 * survey, or once to split it. Any other file is held decoded in memory and is measured, scanned,
 * or loaded into a SourceDocument from its gbk string. Both branches release the gbk bytes before
 * handing back the DecodedText, so callers keep the decoding facts without the text.
 */
#include "cli/source_loading.h"

#include <utility>

#include "base/line_reader.h"
#include "base/path_rules.h"
#include "kyd/rare_chars.h"
#include "split/source_document.h"
#include "split/stream_source.h"
#include "text/byte_source.h"
#include "text/novel_source.h"
#include "text/text_survey.h"

namespace vellumtide::cli {
namespace {

// Returns why `source` cannot be used, about `path`.
Status FailureOf(const NovelSource& source, const std::string& path) {
  // A status that names no file gets `path` attached, so every failure returned from here says
  // which file it is about.
  return source.status.path().empty() ? source.status.WithPath(path) : source.status;
}

// Surveys the GBK file at `path` as it is read. Returns why not when it
// cannot be read.
Status SurveyGbkFile(const std::string& path, const ChapterRule& rule, TextSurvey* survey) {
  const RareCharMap map;
  TextSurveyor surveyor(map, rule);
  ByteSource source("");
  Status status = ByteSource::Open(path, &source);
  // The file is read in pieces of 1 << 20 = 1048576 bytes. The loop stops on a read error, when
  // the surveyor's Add returns false, or once the source is exhausted. An open failure sets `more`
  // false, so the loop never starts. Each piece is consumed only after Add has seen it, so the
  // next Fill moves past it.
  for (bool more = status.ok(); more;) {
    std::string_view piece;
    status = source.Fill(1 << 20, &piece);
    if (!status.ok()) break;
    more = surveyor.Add(piece) && !source.exhausted();
    source.Consume(piece.size());
  }
  if (!status.ok()) return status;
  *survey = surveyor.Finish();
  return Status::OK();
}

// Measures the GBK file at `path` as it is read into `*info`.
Status CountGbkFile(const std::string& path, NovelInfo* info) {
  StreamSource source;
  Status status = source.Open(path);
  if (status.ok()) status = source.CountLines();
  if (!status.ok()) return status;
  info->size_kb = source.size_kb();
  info->line_count = static_cast<std::uint64_t>(source.line_count());
  info->min_parts = source.min_parts();
  return Status::OK();
}

// Splits the regular GBK file at `path` as it is read.
Status SplitGbkFile(const std::string& path, const SplitSettings& settings, SplitReport* report) {
  StreamSource source;
  Status status = source.Open(path);
  // Counting lines costs a full pass over the file, so it is done only when the settings need a
  // line count; otherwise Probe is enough.
  if (status.ok()) status = NeedsLineCount(settings) ? source.CountLines() : source.Probe();
  if (!status.ok()) return status;
  *report = SplitEngine::Split(source, settings);
  return Status::OK();
}

}  // namespace

Status ReadNovelInfo(const std::string& path, const DecodeOptions& options, const ChapterRule& rule,
                     NovelInfo* info) {
  NovelSource source = OpenNovelSource(path, options);
  if (!source.ok()) return FailureOf(source, path);
  // Streamed branch: the DecodedText from the opening keeps the encoding facts. The file is then
  // read from disk twice, count first and then survey, so memory stays small. The survey's line
  // ends and losses replace what the opening reported.
  if (source.as_is) {
    info->text = std::move(source.text);
    TextSurvey survey;
    Status status = CountGbkFile(path, info);
    if (status.ok()) status = SurveyGbkFile(path, rule, &survey);
    if (!status.ok()) return status;
    info->text.line_ends = survey.line_ends;
    info->text.losses = std::move(survey.losses);
    info->chapters = std::move(survey.chapters);
    return Status::OK();
  }
  DecodedText& text = source.text;
  LineCounter lines;
  lines.Add(text.gbk);
  // Decoded branch: the in-memory GBK bytes are measured with the same SizeInKb and
  // MinimumPartCount that the streamed count reports, so both branches give comparable figures.
  info->size_kb = SizeInKb(text.gbk.size());
  info->line_count = lines.lines();
  info->min_parts = MinimumPartCount(text.gbk.size());
  info->chapters = FindChapters(text.gbk, rule);
  // The gbk bytes are dropped before the text is moved into info, so the caller holds the decoding
  // facts without a second copy of the whole text.
  text.gbk = std::string();
  info->text = std::move(text);
  return Status::OK();
}

Status SplitNovel(const std::string& path, const DecodeOptions& options, const SplitSettings& settings,
                  SplitReport* report, DecodedText* text) {
  NovelSource source = OpenNovelSource(path, options);
  if (!source.ok()) return FailureOf(source, path);
  *text = std::move(source.text);
  if (source.as_is) return SplitGbkFile(path, settings, report);
  SourceDocument doc;
  // Parts are named after the file name of `path`. The gbk string is moved into the document, and
  // resetting it afterwards leaves text->gbk definitely empty instead of in a moved-from state.
  const Status loaded = doc.LoadText(path, std::string(FileNameOf(path)), std::move(text->gbk));
  text->gbk = std::string();
  if (!loaded.ok()) return loaded;
  *report = SplitEngine::Split(doc, settings);
  return Status::OK();
}

}  // namespace vellumtide::cli
