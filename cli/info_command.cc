// vellumtide-cli info FILE [--json]
#include <iostream>
#include <memory>
#include <string>

#include "base/path_rules.h"
#include "cli/cli.h"
#include "cli/commands.h"
#include "cli/source_loading.h"
#include "split/stream_source.h"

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
            // Counted as it is read: the file is never held in memory.
            StreamSource source;
            if (!CountSource(options->file, &source)) return kExitFailed;
            const std::string file_name(FileNameOf(options->file));
            if (options->json) {
              PrintJson({{"file_name", file_name},
                         {"path", source.path()},
                         {"size_kb", source.size_kb()},
                         {"line_count", source.line_count()},
                         {"min_parts", source.min_parts()}});
            } else {
              std::cout << "文件名称：" << file_name << '\n'
                        << "文件路径：" << source.path() << '\n'
                        << "文件大小：" << source.size_kb() << " KB\n"
                        << "文件总行数：" << source.line_count() << " 行\n"
                        << "最少分割文件数：" << source.min_parts() << " 个\n";
            }
            return kExitOk;
          }};
}

}  // namespace vellumtide::cli
