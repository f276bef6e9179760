// Byte helpers for the kyd tests: expected bytes are written as hex.
#ifndef VELLUMTIDE_TESTS_KYD_KYD_TEST_UTIL_H_
#define VELLUMTIDE_TESTS_KYD_KYD_TEST_UTIL_H_

#include <cstdio>
#include <string>
#include <string_view>

namespace vellumtide::testing {

// Returns the bytes written as hex pairs in `hex`, e.g. "48 50 0D"; spaces
// are ignored. A quoted run such as "'abc'" stands for its ASCII bytes.
inline std::string Bytes(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
    } else if (hex[i] == '\'') {
      const std::size_t end = hex.find('\'', i + 1);
      out.append(hex.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
      i += 2;
    }
  }
  return out;
}

// Returns `bytes` as upper-case hex pairs separated by spaces.
inline std::string Hex(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    char pair[4];
    std::snprintf(pair, sizeof(pair), "%02X", c);
    if (!out.empty()) out.push_back(' ');
    out += pair;
  }
  return out;
}

}  // namespace vellumtide::testing

#endif  // VELLUMTIDE_TESTS_KYD_KYD_TEST_UTIL_H_
