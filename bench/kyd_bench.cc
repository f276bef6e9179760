// Throughput of the kyd line conversions and the scrambler on GBK novel
// text: GB2312 characters with some ASCII, occasional phonetic runs and a
// few characters from outside GB2312.
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "kyd/kyd_layout.h"
#include "kyd/line_normaliser.h"
#include "kyd/rare_chars.h"
#include "kyd/scramble.h"

namespace vellumtide {
namespace {

constexpr std::size_t kTextSize = 1 << 20;

std::uint32_t NextRandom(std::uint64_t* state) {
  *state ^= *state << 13;
  *state ^= *state >> 7;
  *state ^= *state << 17;
  return static_cast<std::uint32_t>(*state >> 11);
}

// Returns lines of 20-200 bytes. Every `phonetic_every`-th line (0: none)
// holds a phonetic run; about one character in 500 is a rare one.
std::vector<std::string> MakeLines(std::size_t total, int phonetic_every) {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  std::vector<std::string> lines;
  std::size_t size = 0;
  while (size < total) {
    const std::size_t length = 20 + NextRandom(&state) % 181;
    std::string line;
    if (phonetic_every > 0 && lines.size() % static_cast<std::size_t>(phonetic_every) == 0) {
      line += "[[[[ABC5@]]]]";
    }
    while (line.size() + 1 < length) {
      const std::uint32_t r = NextRandom(&state);
      if (r % 16 == 0) {
        line += static_cast<char>('a' + r % 26);
      } else if (r % 500 == 1) {
        const RareCharPair& pair = kRareCharTable[(r >> 8) % kRareCharPairCount];
        line += static_cast<char>(pair.key >> 8);
        line += static_cast<char>(pair.key & 0xFF);
      } else {
        line += static_cast<char>(0xB0 + (r >> 8) % 0x48);
        line += static_cast<char>(0xA1 + (r >> 16) % 0x5E);
      }
    }
    size += line.size() + 2;
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

void BM_LineNormaliser(benchmark::State& state) {
  const std::vector<std::string> lines = MakeLines(kTextSize, static_cast<int>(state.range(0)));
  std::string out(1 << 16, '\0');
  std::size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size();
  for (auto _ : state) {
    std::size_t written = 0;
    for (const std::string& line : lines) written += NormaliseLineTo(line, out.data());
    benchmark::DoNotOptimize(written);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
// 0: no phonetic runs at all; 20: one line in twenty holds one.
BENCHMARK(BM_LineNormaliser)->Arg(0)->Arg(20);

void BM_ReplaceRareChars(benchmark::State& state) {
  const std::vector<std::string> original = MakeLines(kTextSize, 0);
  std::vector<std::string> lines = original;
  const RareCharMap map;
  std::size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size();
  for (auto _ : state) {
    state.PauseTiming();
    lines = original;
    state.ResumeTiming();
    for (std::string& line : lines) ReplaceRareChars(&line, map);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ReplaceRareChars);

// The same lines joined by LF and replaced in one pass, as the writer does.
void BM_ReplaceRareCharsInLines(benchmark::State& state) {
  std::string original;
  for (const std::string& line : MakeLines(kTextSize, 0)) original += line + "\n";
  std::string text = original;
  const RareCharMap map;
  for (auto _ : state) {
    state.PauseTiming();
    text = original;
    state.ResumeTiming();
    ReplaceRareCharsInLines(text.data(), text.size(), map);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReplaceRareCharsInLines);

void BM_XorWithGenerator(benchmark::State& state) {
  std::string data = JoinCrLf(MakeLines(kTextSize, 20));
  for (auto _ : state) {
    XorWithGenerator(data.data(), data.size(), 1000000000);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_XorWithGenerator);

// The generator one output at a time, for comparison with the blocked pass.
void BM_XorOneOutputAtATime(benchmark::State& state) {
  std::string data = JoinCrLf(MakeLines(kTextSize, 20));
  for (auto _ : state) {
    MsvcrtRandom random(1000000000);
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
      const int r = random.Next();
      data[i] = static_cast<char>(data[i] ^ (r & 0xFF));
      data[i + 1] = static_cast<char>(data[i + 1] ^ (r >> 8));
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_XorOneOutputAtATime);

// A whole part: line splitting, both conversions and the content assembly.
void BM_ConvertText(benchmark::State& state) {
  const std::string text = JoinCrLf(MakeLines(kTextSize, 20));
  const RareCharMap map;
  KydContent book;
  for (auto _ : state) {
    ConvertText(text, map, &book);
    benchmark::DoNotOptimize(book.buffer.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ConvertText);

}  // namespace
}  // namespace vellumtide

BENCHMARK_MAIN();
