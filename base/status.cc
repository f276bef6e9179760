#include "base/status.h"

#include <cerrno>
#include <cstring>

namespace vellumtide {

std::string_view StatusCodeName(StatusCode code) {
  switch (code) {
    case StatusCode::kOk:
      return "ok";
    case StatusCode::kNotFound:
      return "not_found";
    case StatusCode::kPermission:
      return "permission";
    case StatusCode::kIoError:
      return "io";
    case StatusCode::kNoSpace:
      return "no_space";
    case StatusCode::kInvalidArgument:
      return "invalid";
    case StatusCode::kCorruption:
      return "corrupt";
  }
  return "io";
}

StatusCode StatusCodeForErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
      return StatusCode::kNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return StatusCode::kPermission;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return StatusCode::kNoSpace;
    case EISDIR:
    case EINVAL:
      return StatusCode::kInvalidArgument;
    default:
      return StatusCode::kIoError;
  }
}

std::string ErrnoText(int err) {
  char buffer[256];
  // The GNU variant returns a pointer that may or may not be `buffer`.
  const char* text = strerror_r(err, buffer, sizeof(buffer));
  return text != nullptr ? std::string(text) : std::string("error ") + std::to_string(err);
}

Status Status::FromErrno(std::string path, int err) {
  return Status(StatusCodeForErrno(err), std::move(path), ErrnoText(err));
}

std::string Status::message() const {
  if (path_.empty()) return reason_;
  return path_ + ": " + reason_;
}

Status Status::WithPath(std::string path) const {
  if (ok()) return *this;
  return Status(code_, std::move(path), reason_);
}

}  // namespace vellumtide
