#include "cli/source_loading.h"

#include <sys/stat.h>

#include <utility>

#include "base/file_io.h"
#include "base/large_buffer.h"
#include "base/line_reader.h"
#include "base/path_rules.h"
#include "kyd/rare_chars.h"
#include "split/source_document.h"
#include "split/stream_source.h"
#include "text/byte_source.h"
#include "text/text_survey.h"

namespace vellumtide::cli {
namespace {

bool IsBinary(const DecodedText& text) { return text.status.code() == StatusCode::kCorruption; }

// Returns whether the bytes of a text go through as they are: GBK, or
// binary data, which is taken as GBK as it always was.
bool AsGbk(const DecodedText& probe, const DecodeOptions& options) {
  return options.simplify != SimplifyMode::kYes && (IsBinary(probe) || probe.encoding == Encoding::kGbk);
}

// Tells the encoding of the regular file at `path` into `*probe`, reading
// no more than that takes. Returns why not when it cannot.
Status ProbeFile(const std::string& path, const DecodeOptions& options, DecodedText* probe) {
  {
    UniqueFd fd;
    std::uint64_t length = 0;
    const Status opened = OpenForReading(path, &fd, &length);
    if (!opened.ok()) return opened;
  }
  *probe = NovelDecoder(options).ProbeFile(path);
  return probe->ok() || IsBinary(*probe) ? Status::OK() : probe->status;
}

// Reads the file at `path` whole, once (a pipe gives its bytes only once),
// and decodes it with `options` into `*text`; binary data is taken as GBK.
// Returns why not when it cannot.
Status DecodeWhole(const std::string& path, const DecodeOptions& options, DecodedText* text) {
  LargeBuffer bytes;
  std::size_t size = 0;
  const Status read = ReadWholeFile(path, &bytes, &size);
  if (!read.ok()) return read;
  const std::string_view view(bytes.data(), size);
  *text = NovelDecoder(options).Decode(view);
  if (IsBinary(*text)) *text = NovelDecoder({Encoding::kGbk, SimplifyMode::kNo}).Decode(view);
  return text->ok() ? Status::OK() : text->status.WithPath(path);
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Surveys the GBK file at `path` as it is read. Returns why not when it
// cannot be read.
Status SurveyGbkFile(const std::string& path, const ChapterRule& rule, TextSurvey* survey) {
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
  if (status.ok()) status = NeedsLineCount(settings) ? source.CountLines() : source.Probe();
  if (!status.ok()) return status;
  *report = SplitEngine::Split(source, settings);
  return Status::OK();
}

}  // namespace

Status ReadNovelInfo(const std::string& path, const DecodeOptions& options, const ChapterRule& rule,
                     NovelInfo* info) {
  if (IsRegularFile(path)) {
    Status status = ProbeFile(path, options, &info->text);
    if (!status.ok()) return status;
    if (AsGbk(info->text, options)) {
      info->text = DecodedText();  // GBK, its bytes as they are
      TextSurvey survey;
      status = CountGbkFile(path, info);
      if (status.ok()) status = SurveyGbkFile(path, rule, &survey);
      if (!status.ok()) return status;
      info->text.line_ends = survey.line_ends;
      info->text.losses = std::move(survey.losses);
      info->chapters = std::move(survey.chapters);
      return Status::OK();
    }
  }
  DecodedText text;
  if (IsRegularFile(path)) {
    text = NovelDecoder(options).DecodeFile(path);
    if (!text.ok()) return text.status;
  } else if (Status status = DecodeWhole(path, options, &text); !status.ok()) {
    return status;
  }
  LineCounter lines;
  lines.Add(text.gbk);
  info->size_kb = SizeInKb(text.gbk.size());
  info->line_count = lines.lines();
  info->min_parts = MinimumPartCount(text.gbk.size());
  info->chapters = FindChapters(text.gbk, rule);
  text.gbk = std::string();
  info->text = std::move(text);
  return Status::OK();
}

Status SplitNovel(const std::string& path, const DecodeOptions& options, const SplitSettings& settings,
                  SplitReport* report, DecodedText* text) {
  if (IsRegularFile(path)) {
    const Status probed = ProbeFile(path, options, text);
    if (!probed.ok()) return probed;
    if (AsGbk(*text, options)) {
      *text = DecodedText();
      return SplitGbkFile(path, settings, report);
    }
    *text = NovelDecoder(options).DecodeFile(path);
    if (!text->ok()) return text->status;
  } else if (Status status = DecodeWhole(path, options, text); !status.ok()) {
    return status;
  }
  SourceDocument doc;
  const Status loaded = doc.LoadText(path, std::string(FileNameOf(path)), std::move(text->gbk));
  text->gbk = std::string();
  if (!loaded.ok()) return loaded;
  *report = SplitEngine::Split(doc, settings);
  return Status::OK();
}

}  // namespace vellumtide::cli
