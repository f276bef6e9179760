// vellumtide-cli convert FILE... [--encoding E] [--chapters R] [--simplify S] [--json]
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/path_rules.h"
#include "base/status.h"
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

// Collects the warnings from TextEndWarnings, which compares the input and text lengths, and adds
// one for chapters that could not go into the chapter table.
std::vector<std::string> WarningsFor(const KydWriteResult& result) {
  std::vector<std::string> warnings =
      TextEndWarnings(result.input_length, result.text_length, "the book holds no text");
  if (result.chapters_left_out > 0) {
    warnings.push_back(std::to_string(result.chapters_left_out) +
                       (result.chapters_left_out == 1 ? " chapter" : " chapters") +
                       " left out of the chapter table (it holds at most 255 chapters, each starting "
                       "within the first 16 MiB of the file); the text is kept");
  }
  return warnings;
}

// The file an output path names, however it is spelt: its folder resolved
// (links, "..", "."), then its name.
std::string OutputKey(const std::string& output) {
  // `realpath` allocates its result, which the unique_ptr frees. If the folder cannot be resolved,
  // its spelling as given is kept, and an empty folder then adds nothing before the name. When
  // folder a exists, "a/x.kyd" and "a/../a/x.kyd" give the same key.
  const std::string folder(FolderOf(output));
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(folder.empty() ? "." : folder.c_str(), nullptr),
                                                    &std::free);
  return (real ? std::string(real.get()) + "/" : folder) + std::string(FileNameOf(output));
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
            // The clock and the chapter rule are read when the command runs, so a bad
            // SOURCE_DATE_EPOCH or rule gives a usage error before any file is converted.
            const ScrambleClock clock = ClockFromEnvironment(sub);
            const ChapterRule rule = ChapterRuleOf(options->text, sub);
            // Messages go to stdout unless stdout is reserved for the JSON.
            std::ostream& messages = options->json ? std::cerr : std::cout;
            const RareCharMap map;
            // A single converter, with one rare-character map, converts every file in turn on this
            // thread.
            NovelConverter converter(map, DecodeOptionsOf(options->text), rule, clock);
            nlohmann::json converted = nlohmann::json::array();
            nlohmann::json failed = nlohmann::json::array();
            // Each output once: a later input that maps to it would replace
            // the book of an earlier one.
            std::map<std::string, std::string> first_input_of;
            const auto fail = [&](const std::string& file, StatusCode code, const std::string& reason) {
              std::cerr << kMsgCreateFailed << ' ' << file << " (" << reason << ")\n";
              failed.push_back({{"input", file}, {"code", StatusCodeName(code)}, {"reason", reason}});
            };
            for (const std::string& file : options->files) {
              // An empty file name gets an empty key, which skips the duplicate check and leaves
              // the conversion to report the problem.
              const std::string key = file.empty() ? std::string() : OutputKey(KydOutputPath(file));
              // A file whose output has already been written in this run fails without being
              // converted, so the earlier book is kept.
              if (const auto first = first_input_of.find(key); !key.empty() && first != first_input_of.end()) {
                fail(file, StatusCode::kInvalidArgument,
                     KydOutputPath(file) + ": already written from " + first->second + " in this run");
                continue;
              }
              const NovelConversion done = converter.Convert(file);
              const KydWriteResult& result = done.kyd;
              if (!result.ok()) {
                fail(file, result.status.code(), ConvertFailureReason(file, result));
                continue;
              }
              // The key is recorded only after a successful conversion, so a failed input does not
              // stop a later one from writing the same output.
              first_input_of.emplace(key, file);
              const std::vector<std::string> warnings = WarningsFor(result);
              // For each converted file, the output path is printed first, then the text summary,
              // and then any warnings on stderr.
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
            // The success message is printed only when at least one file was converted.
            if (!converted.empty()) messages << kMsgConvertSucceeded << '\n';
            messages.flush();
            if (options->json) PrintJson({{"converted", converted}, {"failed", failed}});
            // Any failed file makes the exit status kExitFailed, even when other files were
            // converted.
            return failed.empty() ? kExitOk : kExitFailed;
          }};
}

}  // namespace vellumtide::cli
