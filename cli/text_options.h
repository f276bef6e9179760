// The text options of info, split and convert (--encoding, --chapters,
// --simplify) and how the commands tell what the text layer did.
#ifndef VELLUMTIDE_CLI_TEXT_OPTIONS_H_
#define VELLUMTIDE_CLI_TEXT_OPTIONS_H_

#include <string>

#include "cli/cli_common.h"
#include "text/chapters.h"
#include "text/novel_decoder.h"
#include "text/novel_file.h"

namespace vellumtide::cli {

struct TextOptions {
  std::string encoding = "auto";
  std::string chapters = "auto";
  std::string simplify = "auto";
};

// Registers --encoding (always) and, when asked, --chapters and --simplify
// on `command`. Unknown names are usage errors.
void AddTextOptions(CLI::App* command, TextOptions* options, bool chapters, bool simplify);

// Returns the decoding the options ask for.
DecodeOptions DecodeOptionsOf(const TextOptions& options);

// Returns the chapter rule the options ask for. Throws a UsageError with
// PCRE2's message when the expression does not compile.
ChapterRule ChapterRuleOf(const TextOptions& options, const CLI::App* command);

// JSON of what decoding lost: {"not_in_gbk", "invalid", "blanked", "examples"}.
nlohmann::json LostJson(const TextLosses& losses);

// JSON of every heading: [{"line" (from 1), "title" (UTF-8)}].
nlohmann::json ChaptersJson(const ChapterScan& scan);

// The rows `info` adds for the text: encoding, line ends, chapter rule,
// chapter count, the first titles, and what cannot be shown.
std::string InfoRows(const NovelText& novel);

// Returns the one line that tells what was done to a text (encoding,
// simplification, with `with_chapters` the chapters found by `rule`,
// losses), or "" when there is nothing to tell: a GBK text taken as it
// always was, without headings found and nothing lost.
std::string TextSummary(const DecodedText& text, ChapterRuleUsed rule, std::size_t chapters, bool with_chapters);

}  // namespace vellumtide::cli

#endif  // VELLUMTIDE_CLI_TEXT_OPTIONS_H_
