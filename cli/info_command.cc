// vellumtide-cli info FILE [--json]
#include <iostream>
#include <memory>
#include <string>

#include "base/path_rules.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/source_loading.h"
#include "split/source_document.h"

namespace vellumtide::cli {

Command AddInfoCommand(CLI::App& app) {
  struct Options {
    std::string file;
    bool json = false;
  };
  auto options = std::make_shared<Options>();
  CLI::App* sub = app.add_subcommand("info", "Show a text file's name, path, size, lines and minimum part count");
  sub->add_option("FILE", options->file, "GBK text file")->required();
  sub->add_flag("--json", options->json, "Print one JSON object");

  return {sub, [options]() {
            SourceDocument doc;
            if (!LoadSource(options->file, &doc)) return kExitFailed;
            if (options->json) {
              PrintJson({{"file_name", doc.file_name()},
                         {"path", doc.path()},
                         {"size_kb", doc.size_kb()},
                         {"line_count", doc.line_count()},
                         {"min_parts", doc.min_parts()}});
            } else {
              std::cout << "文件名称：" << doc.file_name() << '\n'
                        << "文件路径：" << doc.path() << '\n'
                        << "文件大小：" << doc.size_kb() << " KB\n"
                        << "文件总行数：" << doc.line_count() << " 行\n"
                        << "最少分割文件数：" << doc.min_parts() << " 个\n";
            }
            return kExitOk;
          }};
}

}  // namespace vellumtide::cli
