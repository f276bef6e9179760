/*
 * Fixture paths join the data folder fixed at build time with the name, and reading goes through
 * ReadFileOrDie.
 */
#include "tests/support/test_data.h"

#include "tests/support/temp_dir.h"

namespace vellumtide::testing {

std::string TestDataPath(std::string_view name) { return std::string(VELLUMTIDE_TEST_DATA_DIR "/") + std::string(name); }

std::string ReadTestData(std::string_view name) { return ReadFileOrDie(TestDataPath(name)); }

}  // namespace vellumtide::testing
