#include "base/status.h"

#include <cstring>

namespace vellumtide {

std::string ErrnoText(int err) {
  char buffer[256];
  // The GNU variant returns a pointer that may or may not be `buffer`.
  const char* text = strerror_r(err, buffer, sizeof(buffer));
  return text != nullptr ? std::string(text) : std::string("error ") + std::to_string(err);
}

Status Status::FromErrno(const std::string& what, int err) {
  return Error(what + ": " + ErrnoText(err));
}

}  // namespace vellumtide
