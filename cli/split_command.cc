// vellumtide-cli split FILE [--size KB | --lines N | --count N] [--encoding E] [--simplify S] [--force] [--json]
#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/source_loading.h"
#include "cli/text_options.h"
#include "split/split_engine.h"

namespace vellumtide::cli {
namespace {

// ParseCount gives nothing for text that is not a non-negative decimal integer, and that becomes a
// UsageError naming the option and this subcommand. Values out of range pass this check and are
// left to the split, which reports them as a refusal.
std::int32_t ValueOf(const std::string& text, const char* option, const CLI::App* app) {
  const auto value = ParseCount(text);
  if (!value) {
    throw UsageError{std::string(option) + ": '" + text + "' is not a non-negative decimal integer", app};
  }
  return *value;
}

// Each taken path goes through Utf8OrNull, so the array keeps the same order and length as
// report.taken.
nlohmann::json TakenPaths(const SplitReport& report) {
  nlohmann::json paths = nlohmann::json::array();
  for (const std::string& path : report.taken) paths.push_back(Utf8OrNull(path));
  return paths;
}

// Tells on standard error what a split did besides writing its parts.
void WarnAboutSideEffects(const SplitReport& report) {
  // A taken path is reported as overwritten only when one of the written parts has that path. A
  // taken file the split did not reach before it ended is not mentioned.
  for (const std::string& path : report.taken) {
    const bool written = std::any_of(report.parts.begin(), report.parts.end(),
                                     [&](const WrittenPart& part) { return part.path == path; });
    if (written) std::cerr << "warning: " << path << ": overwritten (--force)\n";
  }
  // Losing the manifest does not fail the split. The parts stay written, but the warning says that
  // the next split will not remove them.
  if (!report.manifest.ok()) {
    std::cerr << "warning: the list of the parts written could not be kept, so the next split will not remove"
                 " them: "
              << report.manifest.message() << '\n';
  }
}

}  // namespace

Command AddSplitCommand(CLI::App& app) {
  struct Options {
    std::string file;
    std::string size, lines, count;
    TextOptions text;
    bool json = false;
    bool force = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand("split", "Cut a text file into numbered parts beside it");
  sub->add_option("FILE", options->file, "Text file (GBK, GB18030, UTF-8, UTF-16 or Big5); parts are GBK")
      ->required();
  CLI::Option* size = sub->add_option("--size", options->size, "KB per part (1-1024; default 1000)");
  CLI::Option* lines = sub->add_option("--lines", options->lines, "Lines per part");
  CLI::Option* count = sub->add_option("--count", options->count, "Number of files");
  // The three options exclude each other pairwise, so at most one mode is chosen. With none of
  // them given, the split goes by size.
  size->excludes(lines)->excludes(count);
  lines->excludes(count);
  AddTextOptions(sub, &options->text, false, true);
  sub->add_flag("--force", options->force, "Overwrite files in the way of the parts that no split of FILE wrote");
  sub->add_flag("--json", options->json, "Print one JSON object");

  // The Option pointers are captured so that the callback can test whether each option was given,
  // because their string fields alone stay empty when an option is not given.
  return {sub, [options, sub, size, lines, count]() {
            SplitSettings settings;
            if (*lines) {
              settings.lines_off = false;
              settings.lines_per_part = ValueOf(options->lines, "--lines", sub);
            } else if (*count) {
              settings.count_off = false;
              settings.file_count = ValueOf(options->count, "--count", sub);
            } else {
              settings.size_off = false;
              settings.kb_per_part = *size ? ValueOf(options->size, "--size", sub) : 1000;
            }

            settings.take_over = options->force;
            SplitReport report;
            DecodedText text;
            const Status read = SplitNovel(options->file, DecodeOptionsOf(options->text), settings, &report, &text);
            // A failure here comes before the split begins, so it is reported with kMsgErrorFile
            // under "failed" together with the source path.
            if (!read.ok()) {
              return ReportFailure(ErrorFileMessage(read), read, options->json,
                                   {{"source", options->file}, {"failed", kMsgErrorFile}});
            }
            // Side effects are reported before the outcome is checked, so files taken over are
            // still warned about even when a later part failed.
            WarnAboutSideEffects(report);
            // A refused split reports no text-end warnings, so they are skipped for it.
            const std::vector<std::string> warnings =
                report.refused() ? std::vector<std::string>()
                                 : TextEndWarnings(report.source_length, report.text_length, "its one part is empty");
            for (const std::string& warning : warnings) {
              std::cerr << "warning: " << options->file << ": " << warning << '\n';
            }
            if (!report.ok()) {
              const std::string message = SplitFailureMessage(report);
              // The key tells the two kinds apart: "refused" when a check stopped the split,
              // "failed" when it went wrong while running.
              nlohmann::json doc{{"source", options->file}, {report.refused() ? "refused" : "failed", message}};
              if (report.outcome == SplitOutcome::kRefusedTaken) doc["taken"] = TakenPaths(report);
              return ReportFailure(message, SplitFailureStatus(report, options->file), options->json, doc);
            }

            std::vector<std::string> parts;
            for (const WrittenPart& part : report.parts) parts.push_back(part.path);
            if (options->json) {
              nlohmann::json doc{{"source", options->file},
                                 {"parts", parts},
                                 {"part_count", parts.size()},
                                 {"message", kMsgSplitComplete},
                                 {"warnings", warnings},
                                 {"encoding", EncodingName(text.encoding)},
                                 {"simplified", text.simplified},
                                 {"lost", LostJson(text.losses)}};
              if (!report.taken.empty()) doc["taken"] = TakenPaths(report);
              PrintJson(doc);
            } else {
              // The split passes no chapter rule and with_chapters false, so for a plain GBK text
              // that lost nothing the summary is "" and only the completion line and the part
              // paths are printed.
              const std::string summary = TextSummary(text, ChapterRuleUsed::kNone, 0, false);
              if (!summary.empty()) std::cout << options->file << ": " << summary << '\n';
              std::cout << kMsgSplitComplete << '\n';
              for (const std::string& part : parts) std::cout << part << '\n';
            }
            return kExitOk;
          }};
}

}  // namespace vellumtide::cli
