// Reading a command's source text: loading it whole, reading it as it goes,
// and splitting it either way.
#ifndef VELLUMTIDE_CLI_SOURCE_LOADING_H_
#define VELLUMTIDE_CLI_SOURCE_LOADING_H_

#include <string>

#include "split/split_engine.h"
#include "split/split_report.h"
#include "text/chapters.h"
#include "text/novel_decoder.h"
#include "text/novel_file.h"

namespace vellumtide {
class SourceDocument;
class StreamSource;
}

namespace vellumtide::cli {

// Reads `path` as a novel with `options` into `*doc` (its GBK text) and
// `*novel` (what decoding found, its text released, and the chapters under
// `rule`). On failure prints the reason on stderr ("error file!" alone
// when the file cannot be opened) and returns false.
bool LoadSource(const std::string& path, const DecodeOptions& options, const ChapterRule& rule,
                SourceDocument* doc, NovelText* novel);

// Returns whether the file at `path`, read with `options`, is a GBK text
// taken as it stands (given as GBK, or detected so from its first bytes,
// and not to be simplified), so that it can be cut as it is read.
bool ReadsAsGbk(const std::string& path, const DecodeOptions& options);

// Splits the file at `path` with `settings` into `*report`: a regular file is
// read as it goes, anything else (a pipe, a device) is loaded whole first.
// Returns false, having printed the reason as LoadSource does, when the file
// cannot be opened or read before the split begins (nothing has changed on
// disk then).
bool SplitSource(const std::string& path, const SplitSettings& settings, SplitReport* report);

}  // namespace vellumtide::cli

#endif  // VELLUMTIDE_CLI_SOURCE_LOADING_H_
