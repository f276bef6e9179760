// Status: the outcome of an operation that can fail, with a message that
// names what failed. The core layers return these and never print.
#ifndef VELLUMTIDE_BASE_STATUS_H_
#define VELLUMTIDE_BASE_STATUS_H_

#include <string>
#include <utility>

namespace vellumtide {

class Status {
 public:
  // Returns a success status.
  Status() = default;
  static Status OK() { return Status(); }
  // Returns a failure whose message is `message`.
  static Status Error(std::string message) { return Status(std::move(message), true); }
  // Returns a failure "<what>: <strerror(err)>".
  static Status FromErrno(const std::string& what, int err);

  bool ok() const { return !failed_; }
  const std::string& message() const { return message_; }

 private:
  Status(std::string message, bool failed) : message_(std::move(message)), failed_(failed) {}
  std::string message_;
  bool failed_ = false;
};

// Returns the system's text for errno value `err`.
std::string ErrnoText(int err);

}  // namespace vellumtide

#endif  // VELLUMTIDE_BASE_STATUS_H_
