/*
 * Builds the CLI11 application, registers every command through kCommandFactories, parses the
 * arguments and runs the one subcommand that was parsed. Help and version go to stdout with exit
 * status kExitOk. A parse error, or a UsageError thrown by the command, becomes ReportUsageError
 * with exit status kExitUsage. The error is shown with the help of the subcommand that was
 * selected, or of the whole application otherwise. Whether JSON is wanted is found from argv
 * before parsing, so even parse errors can print the JSON error document.
 */
#include "cli/cli.h"

#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_common.h"
#include "cli/commands.h"

namespace vellumtide::cli {
namespace {

// Tells a usage error: the reason and the help of `app` on stderr, and with
// `json` the error document on stdout.
int ReportUsageError(const std::string& reason, const CLI::App& app, bool json) {
  std::cerr << "vellumtide-cli: " << reason << '\n' << app.help();
  if (json) PrintJson(ErrorJson("usage", reason, ""));
  return kExitUsage;
}

}  // namespace

int RunCli(int argc, char** argv) {
  CLI::App app{"Vellumtide: split GBK novels and convert them into .kyd e-books", "vellumtide-cli"};
  app.require_subcommand(1, 1);
  app.set_version_flag("--version", VELLUMTIDE_VERSION, "Print the version and exit");
  const bool json = WantsJson(argc, argv);

  std::vector<Command> commands;
  for (const auto& add : kCommandFactories) commands.push_back(add(app));

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return kExitOk;
  } catch (const CLI::CallForVersion&) {
    std::cout << "vellumtide-cli " << VELLUMTIDE_VERSION << '\n';
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    const CLI::App* failing = &app;
    for (const Command& command : commands) {
      // The subcommand that was parsed, if any, supplies the help that is shown with the error.
      if (command.app->parsed()) failing = command.app;
    }
    // When no subcommand matched and the first argument does not look like an option, it is
    // reported as an unknown command rather than with the parser's message.
    if (failing == &app && argc > 1 && argv[1][0] != '-') {
      return ReportUsageError(std::string("unknown command '") + argv[1] + "'", app, json);
    }
    return ReportUsageError(e.what(), *failing, json);
  }

  for (const Command& command : commands) {
    if (!command.app->parsed()) continue;
    try {
      return command.run();
    } catch (const UsageError& e) {
      // A UsageError that names no application is shown with the help of the command that threw
      // it.
      return ReportUsageError(e.reason, e.app != nullptr ? *e.app : *command.app, json);
    }
  }
  return ReportUsageError("no command given", app, json);
}

}  // namespace vellumtide::cli
