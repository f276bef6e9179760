// The golden fixtures in tests/data/.
#ifndef VELLUMTIDE_TESTS_SUPPORT_TEST_DATA_H_
#define VELLUMTIDE_TESTS_SUPPORT_TEST_DATA_H_

#include <string>
#include <string_view>

namespace vellumtide::testing {

// Returns the path of the fixture `name` in tests/data/.
std::string TestDataPath(std::string_view name);

// Returns the bytes of the fixture `name`; fails the test when it cannot be
// read.
std::string ReadTestData(std::string_view name);

}  // namespace vellumtide::testing

#endif  // VELLUMTIDE_TESTS_SUPPORT_TEST_DATA_H_
