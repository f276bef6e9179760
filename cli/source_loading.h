// Reading a command's source text (text/novel_source.h): a GBK file read
// as it goes (measured, surveyed, cut), any other novel decoded whole
// first; and splitting it either way.
#ifndef VELLUMTIDE_CLI_SOURCE_LOADING_H_
#define VELLUMTIDE_CLI_SOURCE_LOADING_H_

#include <cstdint>
#include <string>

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
// `rule`. A file OpenNovelSource takes as it is (GBK, or binary data) is
// read as it goes, in little memory whatever its size; any other is
// decoded whole. On failure prints the reason on stderr ("error file!",
// then "PATH: the text could not be read" when it opened) and returns
// false.
bool ReadNovelInfo(const std::string& path, const DecodeOptions& options, const ChapterRule& rule,
                   NovelInfo* info);

// Splits the file at `path` with `settings` into `*report`: a file
// OpenNovelSource takes as it is is cut as it is read, any other is read
// whole (a pipe or a device only once), decoded, and its GBK text cut.
// `*text` tells what decoding found (its gbk released). Returns false,
// having printed the reason as ReadNovelInfo does, when the file cannot be
// opened or read before the split begins (nothing has changed on disk
// then).
bool SplitNovel(const std::string& path, const DecodeOptions& options, const SplitSettings& settings,
                SplitReport* report, DecodedText* text);

}  // namespace vellumtide::cli

#endif  // VELLUMTIDE_CLI_SOURCE_LOADING_H_
