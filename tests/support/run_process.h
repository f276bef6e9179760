// Runs a program as a child process and captures what it prints.
#ifndef VELLUMTIDE_TESTS_SUPPORT_RUN_PROCESS_H_
#define VELLUMTIDE_TESTS_SUPPORT_RUN_PROCESS_H_

#include <string>
#include <utility>
#include <vector>

namespace vellumtide::testing {

struct ProcessResult {
  int exit_code = -1;  // -1 when the child did not exit normally
  std::string out;
  std::string err;
};

// Runs `argv` (argv[0] is the program's path) with the current environment
// plus `env` (name, value) pairs, standard input from /dev/null. Returns its
// exit status and output.
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::pair<std::string, std::string>>& env = {});

// Returns the path of vellumtide-cli in this build tree.
std::string CliPath();

// Runs vellumtide-cli with `args`.
ProcessResult RunCli(const std::vector<std::string>& args,
                     const std::vector<std::pair<std::string, std::string>>& env = {});

}  // namespace vellumtide::testing

#endif  // VELLUMTIDE_TESTS_SUPPORT_RUN_PROCESS_H_
