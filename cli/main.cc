#include <csignal>

#include "cli/cli.h"

int main(int argc, char** argv) {
  // Under a file size limit (ulimit -f) a write past it then fails with
  // EFBIG instead of killing the program mid-write, so an incomplete part or
  // a temporary file is cleaned up and the failure reported.
  std::signal(SIGXFSZ, SIG_IGN);
  return vellumtide::cli::RunCli(argc, argv);
}
