/*
 * Checks Status. FromErrno maps each errno value to a StatusCode and keeps the path and strerror's
 * text. message() joins them as "path: reason", and StatusCodeName gives each code a short name.
 * WithPath replaces the path of a failure and leaves a success without one.
 */
#include "base/status.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace vellumtide {
namespace {

struct ErrnoCase {
  int err;
  StatusCode code;
};

class ErrnoCodeTest : public ::testing::TestWithParam<ErrnoCase> {};

// The expected reason comes from strerror at run time, so the test holds whatever wording the C
// library uses.
TEST_P(ErrnoCodeTest, MapsToCodeAndKeepsTheSystemsReason) {
  const Status status = Status::FromErrno("/books/novel.txt", GetParam().err);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.code(), GetParam().code);
  EXPECT_EQ(status.path(), "/books/novel.txt");
  EXPECT_EQ(status.reason(), std::strerror(GetParam().err));
  EXPECT_EQ(status.message(), std::string("/books/novel.txt: ") + std::strerror(GetParam().err));
}

// Several errno values share one code. Missing entries give kNotFound, refused access and
// read-only file systems give kPermission, and full disks, quotas and oversized files give
// kNoSpace. Anything not listed falls to kIoError, errno 0 included.
INSTANTIATE_TEST_SUITE_P(
    Errnos, ErrnoCodeTest,
    ::testing::Values(ErrnoCase{ENOENT, StatusCode::kNotFound}, ErrnoCase{ENOTDIR, StatusCode::kNotFound},
                      ErrnoCase{EACCES, StatusCode::kPermission}, ErrnoCase{EPERM, StatusCode::kPermission},
                      ErrnoCase{EROFS, StatusCode::kPermission}, ErrnoCase{ENOSPC, StatusCode::kNoSpace},
                      ErrnoCase{EDQUOT, StatusCode::kNoSpace}, ErrnoCase{EFBIG, StatusCode::kNoSpace},
                      ErrnoCase{EISDIR, StatusCode::kInvalidArgument},
                      ErrnoCase{EINVAL, StatusCode::kInvalidArgument}, ErrnoCase{EIO, StatusCode::kIoError},
                      ErrnoCase{ENOMEM, StatusCode::kIoError}, ErrnoCase{EMFILE, StatusCode::kIoError},
                      ErrnoCase{ELOOP, StatusCode::kIoError}, ErrnoCase{0, StatusCode::kIoError}));

struct NameCase {
  StatusCode code;
  const char* name;
};

class CodeNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CodeNameTest, EveryCodeHasItsName) { EXPECT_EQ(StatusCodeName(GetParam().code), GetParam().name); }

INSTANTIATE_TEST_SUITE_P(Codes, CodeNameTest,
                         ::testing::Values(NameCase{StatusCode::kOk, "ok"},
                                           NameCase{StatusCode::kNotFound, "not_found"},
                                           NameCase{StatusCode::kPermission, "permission"},
                                           NameCase{StatusCode::kIoError, "io"},
                                           NameCase{StatusCode::kNoSpace, "no_space"},
                                           NameCase{StatusCode::kInvalidArgument, "invalid"},
                                           NameCase{StatusCode::kCorruption, "corrupt"}));

// A default Status is success. WithPath on it stays ok and records no path, so attaching a path
// never turns success into failure.
TEST(StatusTest, SuccessHasNoMessage) {
  const Status status;
  EXPECT_TRUE(status.ok());
  EXPECT_EQ(status.code(), StatusCode::kOk);
  EXPECT_EQ(status.message(), "");
  EXPECT_TRUE(status.WithPath("/x").ok());
  EXPECT_EQ(status.WithPath("/x").path(), "");
}

// With an empty path, message() is the reason alone, with no ": " prefix.
TEST(StatusTest, ReasonWithoutPathIsTheMessage) {
  const Status status = Status::Corruption("", "corrupt: the chapter count is 0");
  EXPECT_EQ(status.code(), StatusCode::kCorruption);
  EXPECT_EQ(status.message(), "corrupt: the chapter count is 0");
}

// WithPath swaps the path a failure names and keeps its code and reason. The message then names
// only the new path.
TEST(StatusTest, WithPathKeepsCodeAndReason) {
  const Status status = Status::FromErrno("/books/.vellumtide-Ab12Cd", ENOSPC).WithPath("/books/novel.kyd");
  EXPECT_EQ(status.code(), StatusCode::kNoSpace);
  EXPECT_EQ(status.message(), "/books/novel.kyd: No space left on device");
}

}  // namespace
}  // namespace vellumtide
