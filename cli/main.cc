#include "cli/cli.h"

int main(int argc, char** argv) { return vellumtide::cli::RunCli(argc, argv); }
