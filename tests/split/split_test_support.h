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

// Records what the engine reports, in order: "finished:N" or the message.
class RecordingObserver : public SplitObserver {
 public:
  void ShowMessage(const std::string& text) override { events.push_back(text); }
  void SplitFinished(std::int32_t part_count) override {
    events.push_back("finished:" + std::to_string(part_count));
  }
  std::vector<std::string> events;
};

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
    ASSERT_EQ(doc_.Load(source_, "novel.txt"), LoadOutcome::kLoaded);
  }
  std::string Part(int k) const { return dir_.File("novel" + std::to_string(k) + ".txt"); }
  // Returns the number of lines in each part file, from part 1 up to the
  // first missing one.
  std::vector<int> PartLineCounts() const {
    std::vector<int> counts;
    for (int k = 1; FileExists(Part(k)); ++k) {
      const std::string bytes = ReadFileOrDie(Part(k));
      int lines = 0;
      for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) {
        ++lines;
      }
      counts.push_back(lines);
    }
    return counts;
  }

  TempDir dir_;
  std::string source_;
  SourceDocument doc_;
  SplitEngine engine_;
  RecordingObserver observer_;
};

}  // namespace vellumtide::testing

#endif  // VELLUMTIDE_TESTS_SPLIT_SPLIT_TEST_SUPPORT_H_
