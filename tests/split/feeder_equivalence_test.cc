// The same texts split through the loaded document and through the file read
// as it goes: every part must be the same, byte for byte, and so must the
// reports and the measures, whatever the line ends, the lengths of the lines
// against the cap and against the stream's buffer, and the mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "base/path_rules.h"
#include "tests/split/split_test_support.h"
#include "tests/support/line_cases.h"

namespace vellumtide {
namespace {

using testing::ByCount;
using testing::ByLines;
using testing::BySize;
using testing::Feeder;
using testing::FeederName;
using testing::TempDir;

struct TextCase {
  const char* name;
  std::string text;
  // Large texts are split only in ways that give few parts.
  bool large = false;
};

void PrintTo(const TextCase& text, std::ostream* os) { *os << text.name; }

std::string Repeat(int count, const std::string& line) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

// A text of `lines` lines of 0 to `longest` bytes (GBK-like bytes, lone CRs
// among them), ended at random by CR LF or LF; `crlf_percent` of them by CR
// LF. The last line has no line end.
std::string MixedText(int lines, int longest, int crlf_percent, std::uint32_t seed) {
  std::uint32_t state = seed;
  const auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  std::string text;
  for (int i = 0; i < lines; ++i) {
    const std::uint32_t length = next() % static_cast<std::uint32_t>(longest + 1);
    for (std::uint32_t k = 0; k < length; ++k) {
      const std::uint32_t pick = next() % 64;
      text += pick == 0 ? '\r' : static_cast<char>(pick < 32 ? 0xB0 + pick % 16 : 'a' + pick % 26);
    }
    if (i + 1 < lines) text += next() % 100 < static_cast<std::uint32_t>(crlf_percent) ? "\r\n" : "\n";
  }
  return text;
}

// Every text of the line rules, and texts whose lines meet the cap.
std::vector<TextCase> SmallTexts() {
  std::vector<TextCase> texts;
  for (const testing::LineCase& rule : testing::LineRuleCases()) texts.push_back({rule.name, rule.bytes});
  const TextCase more[] = {
      {"LfOnly", "one\ntwo\nthree\n"},
      {"LoneCrs", "a\rb\r\n\rc\n\r\n\r"},
      {"NoFinalLineEnd", "a\r\nb\nlast"},
      {"EmptyLines", "\r\n\n\r\n\na\n\n\r\n"},
      // 4 x (254 + 2) = 1024: the fourth line reaches a 1 KB cap exactly.
      {"ExactCapCrLf", Repeat(9, std::string(254, 'x') + "\r\n")},
      {"ExactCapLf", Repeat(9, std::string(254, 'x') + "\n")},
      {"LineOverCap", Repeat(3, "short\r\n") + std::string(3000, 'L') + "\r\n" + Repeat(3, "short\n")},
      {"FirstLineOverCap", std::string(2000, 'F') + "\n" + Repeat(5, "after\r\n")},
      {"LongLineEndsInCrAtEnd", std::string(5000, 'z') + "\r"},
      {"Mixed", MixedText(600, 300, 50, 1)},
  };
  texts.insert(texts.end(), std::begin(more), std::end(more));
  return texts;
}

const TextCase kLargeTexts[] = {
    {"MixedLarge", MixedText(3000, 300, 50, 4), true},
    {"MostlyCrLfLongLines", MixedText(400, 9000, 95, 2), true},
    // Runs of CR LF lines long enough to be copied inside the kernel.
    {"LongCrLfRuns", MixedText(30000, 200, 99, 3), true},
};

const std::vector<SplitSettings> kSettings = {
    SplitSettings{}, BySize(1), BySize(3), BySize(1020), ByLines(1), ByLines(7), ByLines(0),
    ByCount(1), ByCount(5), ByCount(40), ByCount(0),
};

const std::vector<SplitSettings> kLargeSettings = {SplitSettings{}, BySize(64), ByLines(700), ByCount(9)};

class FeederEquivalenceTest : public ::testing::TestWithParam<std::tuple<TextCase, Feeder>> {};

// Returns the bytes of every part of `source`, from part 1 up to the first
// missing one.
std::vector<std::string> PartsOnDisk(const std::string& source) {
  std::vector<std::string> parts;
  for (int k = 1; testing::FileExists(PartPath(source, k)); ++k) parts.push_back(testing::ReadFileOrDie(PartPath(source, k)));
  return parts;
}

TEST_P(FeederEquivalenceTest, StreamWritesThePartsTheDocumentWrites) {
  const auto& [text, feeder] = GetParam();
  TempDir loaded, streamed;
  const std::string loaded_source = loaded.Write("novel.txt", text.text);
  const std::string streamed_source = streamed.Write("novel.txt", text.text);
  {
    SourceDocument doc;
    ASSERT_TRUE(doc.Load(loaded_source, "novel.txt").ok());
    StreamSource stream(testing::StreamOptionsFor(feeder));
    ASSERT_TRUE(stream.Open(streamed_source).ok());
    ASSERT_TRUE(stream.CountLines().ok());
    EXPECT_EQ(stream.line_count(), doc.line_count());
    EXPECT_EQ(stream.size_kb(), doc.size_kb());
    EXPECT_EQ(stream.min_parts(), doc.min_parts());
  }
  for (const SplitSettings& settings : text.large ? kLargeSettings : kSettings) {
    SCOPED_TRACE(::testing::Message() << "size " << settings.kb_per_part << (settings.size_off ? " off" : " on")
                                      << ", lines " << settings.lines_per_part << (settings.lines_off ? " off" : " on")
                                      << ", count " << settings.file_count << (settings.count_off ? " off" : " on"));
    const SplitReport expected = testing::SplitThrough(Feeder::kDocument, loaded_source, "novel.txt", settings, {});
    const SplitReport actual =
        testing::SplitThrough(feeder, streamed_source, "novel.txt", settings, testing::StreamOptionsFor(feeder));
    EXPECT_EQ(actual.outcome, expected.outcome);
    EXPECT_EQ(actual.limit, expected.limit);
    EXPECT_EQ(actual.completed_runs, expected.completed_runs);
    EXPECT_EQ(actual.source_length, expected.source_length);
    EXPECT_EQ(actual.text_length, expected.text_length);
    if (expected.ok()) {
      EXPECT_EQ(expected.source_length, text.text.size());
      EXPECT_EQ(expected.text_length, std::min(text.text.size(), text.text.find('\x1a')));
    }
    ASSERT_EQ(actual.parts.size(), expected.parts.size());
    for (std::size_t k = 0; k < actual.parts.size(); ++k) {
      EXPECT_EQ(actual.parts[k].bytes, expected.parts[k].bytes) << "part " << k + 1;
      EXPECT_EQ(actual.parts[k].lines, expected.parts[k].lines) << "part " << k + 1;
    }
    const std::vector<std::string> expected_parts = PartsOnDisk(loaded_source);
    const std::vector<std::string> actual_parts = PartsOnDisk(streamed_source);
    ASSERT_EQ(actual_parts.size(), expected_parts.size());
    for (std::size_t k = 0; k < actual_parts.size(); ++k) {
      // Not EXPECT_EQ on the bytes: a failure would print megabytes.
      EXPECT_TRUE(actual_parts[k] == expected_parts[k]) << "part " << k + 1 << " differs";
    }
  }
}

// Counting the parts without writing them (the check for files in the way
// of the parts) gives the number a split writes, however the text is
// handed over in pieces.
class PartCounterTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PartCounterTest, CountsThePartsTheSplitWrites) {
  const std::string& text = GetParam().text;
  TempDir dir;
  SourceDocument doc;
  ASSERT_TRUE(doc.Load(dir.Write("novel.txt", text), "novel.txt").ok());
  for (const SplitSettings& settings : kSettings) {
    const PartBoundaries rule =
        !settings.size_off    ? PartBoundaries::BySize(settings.kb_per_part)
        : !settings.lines_off ? PartBoundaries::ByLines(settings.lines_per_part)
        : !settings.count_off ? PartBoundaries::ByCount(settings.file_count, doc.size_kb(), doc.line_count())
                              : PartBoundaries::BySize(SplitEngine::kDefaultKbPerPart);
    const SplitReport report = SplitEngine::Split(doc, settings);
    if (!report.ok()) continue;  // refused: nothing to count
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{67}, text.size() + 1}) {
      PartCounter counter(rule);
      for (std::size_t at = 0; at < text.size() && counter.Add(std::string_view(text).substr(at, piece)); at += piece) {
      }
      EXPECT_EQ(counter.parts(), static_cast<std::int64_t>(report.parts.size()))
          << "pieces of " << piece << ", size " << settings.kb_per_part << ", lines " << settings.lines_per_part
          << ", count " << settings.file_count;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, PartCounterTest, ::testing::ValuesIn(SmallTexts()),
                         [](const auto& info) { return std::string(info.param.name); });

std::string TextAndFeeder(const ::testing::TestParamInfo<std::tuple<TextCase, Feeder>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + FeederName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Texts, FeederEquivalenceTest,
                         ::testing::Combine(::testing::ValuesIn(SmallTexts()),
                                            ::testing::Values(Feeder::kStream, Feeder::kStreamReadWrite,
                                                              Feeder::kStreamOneThread,
                                                              Feeder::kStreamOneThreadReadWrite,
                                                              Feeder::kStreamTinyBuffer)),
                         TextAndFeeder);

// A buffer shorter than most lines would copy them one by one: the large
// texts take the usual buffer.
INSTANTIATE_TEST_SUITE_P(LargeTexts, FeederEquivalenceTest,
                         ::testing::Combine(::testing::ValuesIn(kLargeTexts),
                                            ::testing::Values(Feeder::kStream, Feeder::kStreamReadWrite,
                                                              Feeder::kStreamOneThread,
                                                              Feeder::kStreamOneThreadReadWrite)),
                         TextAndFeeder);

}  // namespace
}  // namespace vellumtide
