// Reading a command's source text: a GBK file read as it goes (measured,
// surveyed, cut), any other novel decoded whole first; and splitting it
// either way.
#ifndef VELLUMTIDE_CLI_SOURCE_LOADING_H_
#define VELLUMTIDE_CLI_SOURCE_LOADING_H_

#include <cstdint>
#include <string>

#include "base/status.h"
#include "split/split_engine.h"
#include "split/split_report.h"
#include "text/chapters.h"
#include "text/novel_decoder.h"

namespace vellumtide::cli {

// What `info` tells about a novel file.
struct NovelInfo {
  std::int32_t size_kb = 0;  // of its GBK text, as the split measures it
  std::uint64_t line_count = 0;
  std::int32_t min_parts = 0;
  DecodedText text;  // what decoding found (its gbk released)
  ChapterScan chapters;
};

// Reads the file at `path` with `options` for `info`, its chapters under
// `rule`. A GBK file (given or detected as GBK, or binary data, which is
// taken as GBK as always, and not to be simplified) is read as it goes, in
// little memory whatever its size; any other is decoded whole. Returns why
// not (about `path`, with the system's reason) when it cannot be opened or
// read, or is no text.
Status ReadNovelInfo(const std::string& path, const DecodeOptions& options, const ChapterRule& rule,
                     NovelInfo* info);

// Splits the file at `path` with `settings` into `*report`: a regular GBK
// file (as ReadNovelInfo tells GBK) is cut as it is read, anything else is
// read whole (a pipe or a device only once), decoded, and its GBK text cut.
// `*text` tells what decoding found (its gbk released). Returns why not,
// as ReadNovelInfo does, when the file cannot be opened or read before the
// split begins (nothing has changed on disk then).
Status SplitNovel(const std::string& path, const DecodeOptions& options, const SplitSettings& settings,
                  SplitReport* report, DecodedText* text);

}  // namespace vellumtide::cli

#endif  // VELLUMTIDE_CLI_SOURCE_LOADING_H_
