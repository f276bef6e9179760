// The command-line front end: parses the arguments, runs one command and
// turns its result into output and an exit status.
#ifndef VELLUMTIDE_CLI_CLI_H_
#define VELLUMTIDE_CLI_CLI_H_

namespace vellumtide::cli {

// Exit statuses of every command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Runs the command line `argv`. Returns the process exit status.
int RunCli(int argc, char** argv);

}  // namespace vellumtide::cli

#endif  // VELLUMTIDE_CLI_CLI_H_
