#include "cli/cli_common.h"

#include <iostream>

namespace vellumtide::cli {

std::optional<std::int32_t> ParseCount(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > INT32_MAX) return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

void PrintJson(const nlohmann::json& json) {
  std::cout << json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

nlohmann::json Utf8OrNull(const std::string& bytes) {
  try {
    nlohmann::json value = bytes;
    (void)value.dump();  // throws on invalid UTF-8
    return value;
  } catch (const nlohmann::json::exception&) {
    return nullptr;
  }
}

}  // namespace vellumtide::cli
