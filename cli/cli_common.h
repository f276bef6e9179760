// Pieces shared by the commands of the command-line front end.
#ifndef VELLUMTIDE_CLI_CLI_COMMON_H_
#define VELLUMTIDE_CLI_CLI_COMMON_H_

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/status.h"

#include "kyd/scramble.h"

namespace vellumtide::cli {

// A registered subcommand and what runs it once the arguments are parsed.
struct Command {
  CLI::App* app = nullptr;
  std::function<int()> run;
};

// Thrown by a command when an argument is wrong in a way the parser cannot
// see; reported like any other usage error.
struct UsageError {
  std::string reason;
  const CLI::App* app = nullptr;
};

// Returns the clock conversions read their time from: SOURCE_DATE_EPOCH
// when it is set, so that the same inputs give the same files; otherwise
// the real clock. Throws a UsageError (about `app`) when it is not a count
// of seconds.
ScrambleClock ClockFromEnvironment(const CLI::App* app);

// Returns `text` as a non-negative 32-bit value, or nothing when it is not a
// plain decimal integer (digits only) or too large.
std::optional<std::int32_t> ParseCount(const std::string& text);

// Prints `json` as the only document on stdout. Bytes that are not UTF-8
// (a path from a non-UTF-8 file system) show as U+FFFD.
void PrintJson(const nlohmann::json& json);

// Returns the JSON document of a whole command's failure:
// {"error": {"code": `code`, "message": `message`, "path": `path`}}, the
// code one of StatusCodeName's or "usage".
nlohmann::json ErrorJson(std::string_view code, const std::string& message, const std::string& path);

// Tells a whole command's failure: `message` (the fixed words first,
// then the file and the system's reason) on stderr and, with `json`,
// `document` with "error" added (see ErrorJson; code and path those of
// `status`) as the only document on stdout. Returns kExitFailed.
int ReportFailure(const std::string& message, const Status& status, bool json,
                  nlohmann::json document = nlohmann::json::object());

// Returns whether the command line `argv` asks for JSON: "--json" comes
// before any "--".
bool WantsJson(int argc, char** argv);

// Returns `bytes` as a JSON string, or null when it is not valid UTF-8.
nlohmann::json Utf8OrNull(const std::string& bytes);

}  // namespace vellumtide::cli

#endif  // VELLUMTIDE_CLI_CLI_COMMON_H_
