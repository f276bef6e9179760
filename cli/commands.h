// The commands of vellumtide-cli. Each Add* function registers one
// subcommand on the application and returns how to run it.
#ifndef VELLUMTIDE_CLI_COMMANDS_H_
#define VELLUMTIDE_CLI_COMMANDS_H_

#include <array>

#include "cli/cli_common.h"

namespace vellumtide::cli {

Command AddInfoCommand(CLI::App& app);
Command AddSplitCommand(CLI::App& app);
Command AddConvertCommand(CLI::App& app);
Command AddInspectCommand(CLI::App& app);
Command AddBookCommand(CLI::App& app);

using CommandFactory = Command (*)(CLI::App&);
inline constexpr std::array kCommandFactories = {
    &AddInfoCommand,
    &AddSplitCommand,
    &AddConvertCommand,
    &AddInspectCommand,
    &AddBookCommand,
};

}  // namespace vellumtide::cli

#endif  // VELLUMTIDE_CLI_COMMANDS_H_
