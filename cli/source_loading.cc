#include "cli/source_loading.h"

#include <sys/stat.h>

#include <iostream>
#include <utility>

#include "base/file_io.h"
#include "base/large_buffer.h"
#include "base/line_reader.h"
#include "base/path_rules.h"
#include "cli/messages.h"
#include "kyd/rare_chars.h"
#include "split/source_document.h"
#include "split/stream_source.h"
#include "text/byte_source.h"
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

bool IsBinary(const DecodedText& text) { return text.status.code() == StatusCode::kCorruption; }

// Returns whether the bytes of a text go through as they are: GBK, or
// binary data, which is taken as GBK as it always was.
bool AsGbk(const DecodedText& probe, const DecodeOptions& options) {
  return options.simplify != SimplifyMode::kYes && (IsBinary(probe) || probe.encoding == Encoding::kGbk);
}

// Tells the encoding of the regular file at `path` into `*probe`, reading
// no more than that takes. Prints the reason and returns false when it
// cannot.
bool ProbeFile(const std::string& path, const DecodeOptions& options, DecodedText* probe) {
  {
    UniqueFd fd;
    std::uint64_t length = 0;
    if (!OpenForReading(path, &fd, &length).ok()) return ReportSourceFailure(path, /*opened=*/false);
  }
  *probe = NovelDecoder(options).ProbeFile(path);
  return probe->ok() || IsBinary(*probe) || ReportSourceFailure(path, /*opened=*/true);
}

// Reads the file at `path` whole, once (a pipe gives its bytes only once),
// and decodes it with `options` into `*text`; binary data is taken as GBK.
// Prints the reason and returns false when it cannot.
bool DecodeWhole(const std::string& path, const DecodeOptions& options, DecodedText* text) {
  LargeBuffer bytes;
  std::size_t size = 0;
  const Status read = ReadWholeFile(path, &bytes, &size);
  if (!read.ok()) return ReportSourceFailure(path, read.code() == StatusCode::kIoError);
  const std::string_view view(bytes.data(), size);
  *text = NovelDecoder(options).Decode(view);
  if (IsBinary(*text)) *text = NovelDecoder({Encoding::kGbk, SimplifyMode::kNo}).Decode(view);
  return text->ok() || ReportSourceFailure(path, /*opened=*/true);
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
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
  if (IsRegularFile(path)) {
    if (!ProbeFile(path, options, &info->text)) return false;
    if (AsGbk(info->text, options)) {
      info->text = DecodedText();  // GBK, its bytes as they are
      TextSurvey survey;
      if (!CountGbkFile(path, info) || !SurveyGbkFile(path, rule, &survey)) return false;
      info->text.line_ends = survey.line_ends;
      info->text.losses = std::move(survey.losses);
      info->chapters = std::move(survey.chapters);
      return true;
    }
  }
  DecodedText text;
  if (IsRegularFile(path)) {
    text = NovelDecoder(options).DecodeFile(path);
    if (!text.ok()) return ReportSourceFailure(path, /*opened=*/true);
  } else if (!DecodeWhole(path, options, &text)) {
    return false;
  }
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
  const bool regular = IsRegularFile(path);
  if (regular) {
    if (!ProbeFile(path, options, text)) return false;
    if (AsGbk(*text, options)) {
      *text = DecodedText();
      return SplitGbkFile(path, settings, report);
    }
    *text = NovelDecoder(options).DecodeFile(path);
    if (!text->ok()) return ReportSourceFailure(path, /*opened=*/true);
  } else if (!DecodeWhole(path, options, text)) {
    return false;
  }
  SourceDocument doc;
  const Status loaded = doc.LoadText(path, std::string(FileNameOf(path)), std::move(text->gbk));
  text->gbk = std::string();
  if (!loaded.ok()) return ReportSourceFailure(path, /*opened=*/true);
  *report = SplitEngine::Split(doc, settings);
  return true;
}

}  // namespace vellumtide::cli
