// Loading a source document on behalf of a command.
#ifndef VELLUMTIDE_CLI_SOURCE_LOADING_H_
#define VELLUMTIDE_CLI_SOURCE_LOADING_H_

#include <string>

#include "text/chapters.h"
#include "text/novel_decoder.h"
#include "text/novel_file.h"

namespace vellumtide {
class SourceDocument;
}

namespace vellumtide::cli {

// Reads `path` as a novel with `options` into `*doc` (its GBK text) and
// `*novel` (what decoding found, its text released, and the chapters under
// `rule`). On failure prints the reason on stderr ("error file!" alone
// when the file cannot be opened) and returns false.
bool LoadSource(const std::string& path, const DecodeOptions& options, const ChapterRule& rule,
                SourceDocument* doc, NovelText* novel);

}  // namespace vellumtide::cli

#endif  // VELLUMTIDE_CLI_SOURCE_LOADING_H_
