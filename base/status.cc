#include "base/status.h"

#include <cerrno>
#include <cstring>
#include <iterator>

namespace vellumtide {

namespace {

// The names of the codes, in the order of StatusCode.
constexpr std::string_view kCodeNames[] = {"ok", "not_found", "permission", "io", "no_space", "invalid", "corrupt"};
static_assert(std::size(kCodeNames) == static_cast<std::size_t>(StatusCode::kCorruption) + 1);

// The errno values that have a code of their own.
struct ErrnoCode {
  int err;
  StatusCode code;
};
constexpr ErrnoCode kErrnoCodes[] = {
    {ENOENT, StatusCode::kNotFound},   {ENOTDIR, StatusCode::kNotFound},       {EACCES, StatusCode::kPermission},
    {EPERM, StatusCode::kPermission},  {EROFS, StatusCode::kPermission},       {ENOSPC, StatusCode::kNoSpace},
    {EDQUOT, StatusCode::kNoSpace},    {EFBIG, StatusCode::kNoSpace},          {EISDIR, StatusCode::kInvalidArgument},
    {EINVAL, StatusCode::kInvalidArgument},
};

}  // namespace

std::string_view StatusCodeName(StatusCode code) { return kCodeNames[static_cast<std::size_t>(code)]; }

StatusCode StatusCodeForErrno(int err) {
  for (const ErrnoCode& entry : kErrnoCodes) {
    if (entry.err == err) return entry.code;
  }
  return StatusCode::kIoError;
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
