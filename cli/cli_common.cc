/*
 * Holds helpers shared by the commands: reading SOURCE_DATE_EPOCH into a ScrambleClock, strict
 * decimal parsing of counts, and printing JSON output and error documents. Both parsers accept
 * ASCII digits only, so signs, spaces and the empty string are refused. PrintJson writes bytes
 * that are not UTF-8 as U+FFFD; Utf8OrNull instead turns such a string into null. WantsJson reads
 * argv directly so that it works before the parser runs.
 */
#include "cli/cli_common.h"

#include <cstdlib>
#include <iostream>

#include "cli/cli.h"

namespace vellumtide::cli {
namespace {

constexpr char kSourceDateEpoch[] = "SOURCE_DATE_EPOCH";

// Returns `text` as a count of seconds: decimal digits only, at most what 64
// bits hold.
std::optional<std::uint64_t> ParseSeconds(const std::string& text) {
  // At most 19 digits: the largest 19-digit number, 9999999999999999999, is below 2^64
  // (18446744073709551615), so the loop cannot overflow.
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

}  // namespace

ScrambleClock ClockFromEnvironment(const CLI::App* app) {
  const char* epoch = std::getenv(kSourceDateEpoch);
  // Unset means the real clock; set but empty fails ParseSeconds and gives a usage error.
  if (epoch == nullptr) return ScrambleClock::System();
  const std::optional<std::uint64_t> seconds = ParseSeconds(epoch);
  if (!seconds) {
    throw UsageError{std::string(kSourceDateEpoch) + ": '" + epoch +
                         "' is not a number of seconds since 1970-01-01 (digits only)",
                     app};
  }
  return ScrambleClock::Fixed(*seconds);
}

std::optional<std::int32_t> ParseCount(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // The check runs after each digit in 64 bits, so "2147483648" is refused at its last digit;
    // leading zeros are allowed, and "007" gives 7.
    if (value > INT32_MAX) return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

void PrintJson(const nlohmann::json& json) {
  // The document is indented by two spaces and not escaped to ASCII; the replace handler writes
  // invalid UTF-8 as U+FFFD instead of throwing.
  std::cout << json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

nlohmann::json ErrorJson(std::string_view code, const std::string& message, const std::string& path) {
  return {{"error", {{"code", code}, {"message", message}, {"path", path}}}};
}

int ReportFailure(const std::string& message, const Status& status, bool json, nlohmann::json document) {
  std::cerr << message << '\n';
  if (json) {
    // `update` adds the "error" key to the document and replaces any "error" already there.
    document.update(ErrorJson(StatusCodeName(status.code()), message, status.path()));
    PrintJson(document);
  }
  return kExitFailed;
}

bool WantsJson(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Arguments after "--" are positional, so a "--json" there does not count.
    if (arg == "--") break;
    if (arg == "--json") return true;
  }
  return false;
}

nlohmann::json Utf8OrNull(const std::string& bytes) {
  try {
    // The result of `dump` is thrown away: it is called only because, with the default error
    // handler, it throws on invalid UTF-8.
    nlohmann::json value = bytes;
    (void)value.dump();  // throws on invalid UTF-8
    return value;
  } catch (const nlohmann::json::exception&) {
    return nullptr;
  }
}

}  // namespace vellumtide::cli
