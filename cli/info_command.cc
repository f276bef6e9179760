// vellumtide-cli info FILE [--encoding E] [--chapters R] [--simplify S] [--json]
#include <iostream>
#include <memory>
#include <string>

#include "base/path_rules.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/messages.h"
#include "cli/source_loading.h"
#include "cli/text_options.h"

namespace vellumtide::cli {

// Registers the "info" subcommand, which reads a single file and prints its details as text or as
// one JSON object.
Command AddInfoCommand(CLI::App& app) {
  struct Options {
    std::string file;
    TextOptions text;
    bool json = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand(
      "info", "Show a text file's name, path, size, lines, minimum part count, encoding and chapters");
  sub->add_option("FILE", options->file, "Text file (GBK, GB18030, UTF-8, UTF-16 or Big5)")->required();
  AddTextOptions(sub, &options->text, true, true);
  sub->add_flag("--json", options->json, "Print one JSON object");

  return {sub, [options, sub]() {
            // The chapter rule is resolved before the file is read, so a bad rule is a usage error
            // and the file is never opened.
            const ChapterRule rule = ChapterRuleOf(options->text, sub);
            NovelInfo info;
            const Status read = ReadNovelInfo(options->file, DecodeOptionsOf(options->text), rule, &info);
            // A read failure prints its message on stderr and, with --json, the error document
            // with the status's code and path, then exits with kExitFailed.
            if (!read.ok()) return ReportFailure(ErrorFileMessage(read), read, options->json);
            // Only the last part of the given path is shown as the name; the full path is shown as
            // given.
            const std::string file_name(FileNameOf(options->file));
            // Text output prints the first five values as labelled rows and leaves the encoding,
            // chapters and losses to InfoRows; JSON output gives every value as a key.
            if (options->json) {
              PrintJson({{"file_name", file_name},
                         {"path", options->file},
                         {"size_kb", info.size_kb},
                         {"line_count", info.line_count},
                         {"min_parts", info.min_parts},
                         {"encoding", EncodingName(info.text.encoding)},
                         {"simplified", info.text.simplified},
                         {"line_ends", LineEndsName(info.text.line_ends)},
                         {"chapter_rule", ChapterRuleName(info.chapters.rule)},
                         {"chapters", ChaptersJson(info.chapters)},
                         {"lost", LostJson(info.text.losses)}});
            } else {
              std::cout << "文件名称：" << file_name << '\n'
                        << "文件路径：" << options->file << '\n'
                        << "文件大小：" << info.size_kb << " KB\n"
                        << "文件总行数：" << info.line_count << " 行\n"
                        << "最少分割文件数：" << info.min_parts << " 个\n"
                        << InfoRows(info);
            }
            // Success is reported only after the whole document or every text row has been
            // printed.
            return kExitOk;
          }};
}

}  // namespace vellumtide::cli
