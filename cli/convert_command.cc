// vellumtide-cli convert FILE... [--encoding E] [--chapters R] [--simplify S] [--json]
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/text_options.h"
#include "kyd/kyd_writer.h"
#include "kyd/rare_chars.h"
#include "kyd/scramble.h"
#include "text/novel_file.h"

namespace vellumtide::cli {
namespace {

std::vector<std::string> WarningsFor(const KydWriteResult& result) {
  std::vector<std::string> warnings;
  if (result.chapters_left_out > 0) {
    warnings.push_back(std::to_string(result.chapters_left_out) +
                       (result.chapters_left_out == 1 ? " chapter" : " chapters") +
                       " left out of the chapter table (it holds at most 255 chapters, each starting "
                       "within the first 16 MiB of the file); the text is kept");
  }
  return warnings;
}

}  // namespace

Command AddConvertCommand(CLI::App& app) {
  struct Options {
    std::vector<std::string> files;
    TextOptions text;
    bool json = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "convert", "Convert text files into .kyd e-books beside them (SOURCE_DATE_EPOCH fixes the time)");
  sub->add_option("FILE", options->files, "Text files (GBK, GB18030, UTF-8, UTF-16 or Big5)")->required();
  AddTextOptions(sub, &options->text, true, true);
  sub->add_flag("--json", options->json, "Print one JSON object");

  return {sub, [options, sub]() {
            const ScrambleClock clock = ClockFromEnvironment(sub);
            const ChapterRule rule = ChapterRuleOf(options->text, sub);
            // Messages go to stdout unless stdout is reserved for the JSON.
            std::ostream& messages = options->json ? std::cerr : std::cout;
            const RareCharMap map;
            NovelConverter converter(map, DecodeOptionsOf(options->text), rule, clock);
            nlohmann::json converted = nlohmann::json::array();
            nlohmann::json failed = nlohmann::json::array();
            for (const std::string& file : options->files) {
              const NovelConversion done = converter.Convert(file);
              const KydWriteResult& result = done.kyd;
              if (!result.ok()) {
                const std::string reason = ConvertFailureReason(file, result);
                std::cerr << kMsgCreateFailed << ' ' << file << " (" << reason << ")\n";
                failed.push_back({{"input", file}, {"reason", reason}});
                continue;
              }
              const std::vector<std::string> warnings = WarningsFor(result);
              messages << result.output_path << '\n';
              const std::string summary = TextSummary(done.text, done.chapter_rule, done.chapters_found, true);
              if (!summary.empty()) messages << file << ": " << summary << '\n';
              for (const std::string& warning : warnings) {
                std::cerr << "warning: " << file << ": " << warning << '\n';
              }
              converted.push_back({{"input", file},
                                   {"output", result.output_path},
                                   {"chapters", result.chapters},
                                   {"warnings", warnings},
                                   {"encoding", EncodingName(done.text.encoding)},
                                   {"chapter_rule", ChapterRuleName(done.chapter_rule)},
                                   {"simplified", done.text.simplified},
                                   {"lost", LostJson(done.text.losses)}});
            }
            if (!converted.empty()) messages << kMsgConvertSucceeded << '\n';
            messages.flush();
            if (options->json) PrintJson({{"converted", converted}, {"failed", failed}});
            return failed.empty() ? kExitOk : kExitFailed;
          }};
}

}  // namespace vellumtide::cli
