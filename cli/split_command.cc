// vellumtide-cli split FILE [--size KB | --lines N | --count N] [--json]
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/source_loading.h"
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
    bool json = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand("split", "Cut a text file into numbered parts beside it");
  sub->add_option("FILE", options->file, "GBK text file")->required();
  CLI::Option* size = sub->add_option("--size", options->size, "KB per part (1-1024; default 1000)");
  CLI::Option* lines = sub->add_option("--lines", options->lines, "Lines per part");
  CLI::Option* count = sub->add_option("--count", options->count, "Number of files");
  size->excludes(lines)->excludes(count);
  lines->excludes(count);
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
            if (!SplitSource(options->file, settings, &report)) {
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
                         {"message", kMsgSplitComplete}});
            } else {
              std::cout << kMsgSplitComplete << '\n';
              for (const std::string& part : parts) std::cout << part << '\n';
            }
            return kExitOk;
          }};
}

}  // namespace vellumtide::cli
