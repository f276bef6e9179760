// vellumtide-cli split FILE [--size KB | --lines N | --count N] [--encoding E] [--simplify S] [--json]
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/source_loading.h"
#include "cli/text_options.h"
#include "split/source_document.h"
#include "split/split_engine.h"

namespace vellumtide::cli {
namespace {

std::int32_t ValueOf(const std::string& text, const char* option, const CLI::App* app) {
  const auto value = ParseCount(text);
  if (!value) {
    throw UsageError{std::string(option) + ": '" + text + "' is not a non-negative decimal integer", app};
  }
  return *value;
}

}  // namespace

Command AddSplitCommand(CLI::App& app) {
  struct Options {
    std::string file;
    std::string size, lines, count;
    TextOptions text;
    bool json = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand("split", "Cut a text file into numbered parts beside it");
  sub->add_option("FILE", options->file, "Text file (GBK, GB18030, UTF-8, UTF-16 or Big5); parts are GBK")
      ->required();
  CLI::Option* size = sub->add_option("--size", options->size, "KB per part (1-1024; default 1000)");
  CLI::Option* lines = sub->add_option("--lines", options->lines, "Lines per part");
  CLI::Option* count = sub->add_option("--count", options->count, "Number of files");
  size->excludes(lines)->excludes(count);
  lines->excludes(count);
  AddTextOptions(sub, &options->text, false, true);
  sub->add_flag("--json", options->json, "Print one JSON object");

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

            SplitReport report;
            NovelText novel;
            // A GBK file is cut as it is read; a novel in another encoding
            // is decoded whole first, and its parts are GBK.
            const DecodeOptions decode = DecodeOptionsOf(options->text);
            bool loaded = false;
            if (ReadsAsGbk(options->file, decode)) {
              loaded = SplitSource(options->file, settings, &report);
            } else {
              SourceDocument doc;
              ChapterRule no_chapters;
              ChapterRule::Parse("none", &no_chapters);
              loaded = LoadSource(options->file, decode, no_chapters, &doc, &novel);
              if (loaded) report = SplitEngine::Split(doc, settings);
            }
            if (!loaded) {
              if (options->json) PrintJson({{"source", options->file}, {"failed", kMsgErrorFile}});
              return kExitFailed;
            }
            if (!report.ok()) {
              const std::string message = SplitFailureMessage(report);
              std::cerr << message << '\n';
              const bool refused = report.outcome == SplitOutcome::kRefusedSize ||
                                   report.outcome == SplitOutcome::kRefusedLines ||
                                   report.outcome == SplitOutcome::kRefusedCount;
              if (options->json) PrintJson({{"source", options->file}, {refused ? "refused" : "failed", message}});
              return kExitFailed;
            }

            std::vector<std::string> parts;
            for (const WrittenPart& part : report.parts) parts.push_back(part.path);
            if (options->json) {
              PrintJson({{"source", options->file},
                         {"parts", parts},
                         {"part_count", parts.size()},
                         {"message", kMsgSplitComplete},
                         {"encoding", EncodingName(novel.text.encoding)},
                         {"simplified", novel.text.simplified},
                         {"lost", LostJson(novel.text.losses)}});
            } else {
              const std::string summary = TextSummary(novel.text, ChapterRuleUsed::kDollar, 0, false);
              if (!summary.empty()) std::cout << options->file << ": " << summary << '\n';
              std::cout << kMsgSplitComplete << '\n';
              for (const std::string& part : parts) std::cout << part << '\n';
            }
            return kExitOk;
          }};
}

}  // namespace vellumtide::cli
