// Status: the outcome of an operation that can fail. A failure carries a
// code that says what kind of failure it is, the file it is about (may be
// empty) and the reason: the operating system's text for an errno value, or
// the core's own plain-English reason. The core layers return these and never
// print; the front ends decide what the user sees.
//
//   Status s = ReadWholeFile(path, &bytes);
//   if (!s.ok()) return s;                       // pass it on unchanged
//   if (s.code() == StatusCode::kNotFound) ...   // or act on the kind
#ifndef VELLUMTIDE_BASE_STATUS_H_
#define VELLUMTIDE_BASE_STATUS_H_

#include <string>
#include <string_view>
#include <utility>

namespace vellumtide {

enum class StatusCode {
  kOk,
  kNotFound,         // no such file or folder
  kPermission,       // not allowed (also: a read-only file system)
  kIoError,          // the system failed to read or write; anything unclassified
  kNoSpace,          // disk full, quota or file size limit reached
  kInvalidArgument,  // the request cannot be carried out as asked (a folder given as a file)
  kCorruption,       // the bytes were read but are not what they should be
};

// Returns a short stable name for `code`: "ok", "not_found", "permission",
// "io", "no_space", "invalid", "corrupt".
std::string_view StatusCodeName(StatusCode code);

class Status {
 public:
  // Returns a success status.
  Status() = default;
  static Status OK() { return Status(); }

  // Returns a failure of kind `code` about the file `path` (may be empty)
  // for `reason`. REQUIRES: code != StatusCode::kOk.
  static Status Error(StatusCode code, std::string path, std::string reason) {
    return Status(code, std::move(path), std::move(reason));
  }
  static Status IoError(std::string path, std::string reason) {
    return Error(StatusCode::kIoError, std::move(path), std::move(reason));
  }
  static Status InvalidArgument(std::string path, std::string reason) {
    return Error(StatusCode::kInvalidArgument, std::move(path), std::move(reason));
  }
  static Status Corruption(std::string path, std::string reason) {
    return Error(StatusCode::kCorruption, std::move(path), std::move(reason));
  }
  // Returns the failure of a system call on `path` that set errno to `err`:
  // the code for `err` (see StatusCodeForErrno) and the system's text.
  static Status FromErrno(std::string path, int err);

  bool ok() const { return code_ == StatusCode::kOk; }
  StatusCode code() const { return code_; }
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

  // Returns "<path>: <reason>", or the reason alone when there is no path;
  // "" for success.
  std::string message() const;

  // Returns the same failure told about `path` instead (a temporary file
  // reported under the name of the file it stands for). OK stays OK.
  Status WithPath(std::string path) const;

 private:
  Status(StatusCode code, std::string path, std::string reason)
      : code_(code), path_(std::move(path)), reason_(std::move(reason)) {}

  StatusCode code_ = StatusCode::kOk;
  std::string path_;
  std::string reason_;
};

// Returns the code of a failure with errno value `err`: ENOENT and ENOTDIR
// are kNotFound; EACCES, EPERM and EROFS kPermission; ENOSPC, EDQUOT and
// EFBIG kNoSpace; EISDIR and EINVAL kInvalidArgument; every other value
// (0 included) kIoError.
StatusCode StatusCodeForErrno(int err);

// Returns the system's text for errno value `err`.
std::string ErrnoText(int err);

}  // namespace vellumtide

#endif  // VELLUMTIDE_BASE_STATUS_H_
