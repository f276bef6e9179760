// vellumtide-cli info FILE [--encoding E] [--chapters R] [--simplify S] [--json]
#include <iostream>
#include <memory>
#include <string>

#include "base/path_rules.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/source_loading.h"
#include "cli/text_options.h"
#include "split/source_document.h"

namespace vellumtide::cli {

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
            const ChapterRule rule = ChapterRuleOf(options->text, sub);
            SourceDocument doc;
            NovelText novel;
            if (!LoadSource(options->file, DecodeOptionsOf(options->text), rule, &doc, &novel)) return kExitFailed;
            const DecodedText& text = novel.text;
            if (options->json) {
              PrintJson({{"file_name", doc.file_name()},
                         {"path", doc.path()},
                         {"size_kb", doc.size_kb()},
                         {"line_count", doc.line_count()},
                         {"min_parts", doc.min_parts()},
                         {"encoding", EncodingName(text.encoding)},
                         {"simplified", text.simplified},
                         {"line_ends", LineEndsName(text.line_ends)},
                         {"chapter_rule", ChapterRuleName(novel.chapters.rule)},
                         {"chapters", ChaptersJson(novel.chapters)},
                         {"lost", LostJson(text.losses)}});
            } else {
              std::cout << "文件名称：" << doc.file_name() << '\n'
                        << "文件路径：" << doc.path() << '\n'
                        << "文件大小：" << doc.size_kb() << " KB\n"
                        << "文件总行数：" << doc.line_count() << " 行\n"
                        << "最少分割文件数：" << doc.min_parts() << " 个\n"
                        << InfoRows(novel);
            }
            return kExitOk;
          }};
}

}  // namespace vellumtide::cli
