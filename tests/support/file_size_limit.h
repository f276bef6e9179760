// FileSizeLimit: makes writes past a size fail, as a full disk would, also
// for root.
#ifndef VELLUMTIDE_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_
#define VELLUMTIDE_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_

#include <sys/resource.h>

#include <csignal>

namespace vellumtide::testing {

// While it lives, files this process writes cannot grow past `bytes`: a
// write beyond fails with EFBIG (SIGXFSZ is ignored meanwhile).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
};

}  // namespace vellumtide::testing

#endif  // VELLUMTIDE_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_
