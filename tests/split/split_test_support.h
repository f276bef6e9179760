// Shared fixture pieces for the split engine tests.
#ifndef VELLUMTIDE_TESTS_SPLIT_SPLIT_TEST_SUPPORT_H_
#define VELLUMTIDE_TESTS_SPLIT_SPLIT_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "split/source_document.h"
#include "split/split_engine.h"
#include "tests/support/temp_dir.h"

namespace vellumtide::testing {

// Settings with one mode on.
inline SplitSettings BySize(int kb) {
  SplitSettings s;
  s.size_off = false;
  s.kb_per_part = kb;
  return s;
}
inline SplitSettings ByLines(int n) {
  SplitSettings s;
  s.lines_off = false;
  s.lines_per_part = n;
  return s;
}
inline SplitSettings ByCount(int n) {
  SplitSettings s;
  s.count_off = false;
  s.file_count = n;
  return s;
}

// `count` lines of `length` bytes each.
inline std::vector<std::string> Lines(int count, std::size_t length, char fill = 'x') {
  return std::vector<std::string>(static_cast<std::size_t>(count), std::string(length, fill));
}

inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class SplitFixture : public ::testing::Test {
 protected:
  // Writes `lines` (each ended by `ending`) as novel.txt and loads it.
  void LoadLines(const std::vector<std::string>& lines, const std::string& ending = "\r\n") {
    std::string text;
    for (const std::string& line : lines) text += line + ending;
    LoadBytes(text);
  }
  void LoadBytes(const std::string& bytes) {
    source_ = dir_.Write("novel.txt", bytes);
    ASSERT_TRUE(doc_.Load(source_, "novel.txt").ok());
  }
  // Runs the split and keeps its report.
  const SplitReport& Split(const SplitSettings& settings) {
    report_ = SplitEngine::Split(doc_, settings);
    return report_;
  }
  std::string Part(int k) const { return dir_.File("novel" + std::to_string(k) + ".txt"); }
  // Checks that report_.parts names parts 1, 2, ... in order with their
  // lengths and line counts on disk.
  void ExpectReportedPartsOnDisk() const {
    for (std::size_t k = 0; k < report_.parts.size(); ++k) {
      const WrittenPart& part = report_.parts[k];
      EXPECT_EQ(part.path, Part(static_cast<int>(k) + 1));
      const std::string bytes = ReadFileOrDie(part.path);
      EXPECT_EQ(part.bytes, bytes.size()) << part.path;
      EXPECT_EQ(part.lines, CountCrLf(bytes)) << part.path;
    }
  }
  // Checks the same, and that they are all the parts on disk.
  void ExpectReportedPartsAreAll() const {
    EXPECT_EQ(report_.parts.size(), PartLineCounts().size());
    ExpectReportedPartsOnDisk();
  }
  static int CountCrLf(const std::string& bytes) {
    int lines = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++lines;
    return lines;
  }
  // Returns the number of lines in each part file, from part 1 up to the
  // first missing one.
  std::vector<int> PartLineCounts() const {
    std::vector<int> counts;
    for (int k = 1; FileExists(Part(k)); ++k) {
      counts.push_back(CountCrLf(ReadFileOrDie(Part(k))));
    }
    return counts;
  }

  TempDir dir_;
  std::string source_;
  SourceDocument doc_;
  SplitReport report_;
};

}  // namespace vellumtide::testing

#endif  // VELLUMTIDE_TESTS_SPLIT_SPLIT_TEST_SUPPORT_H_
