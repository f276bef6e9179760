#include "base/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "base/simd.h"

namespace vellumtide {
namespace {

constexpr char kEndOfText = 0x1A;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

#ifdef VELLUMTIDE_SSE2
// Copies whole vectors of `p` from `*i` on to `out` until one holds a LF;
// returns the LF's position, or kNone with `*i` at the bytes left over.
// Notes the first byte `pattern` matches in `*match` (unless already set).
template <typename V>
[[gnu::always_inline]] inline std::size_t CopyVectors(const char* p, std::size_t n, char* out,
                                                     const BytePattern& pattern, std::size_t* i, std::size_t* match) {
  const typename V::Bytes line_feed = V::Splat('\n');
  const typename V::Bytes and_mask = V::Splat(pattern.and_mask), and_value = V::Splat(pattern.and_value);
  const typename V::Bytes or_mask = V::Splat(pattern.or_mask), or_value = V::Splat(pattern.or_value);
  for (; n - *i >= V::kWidth; *i += V::kWidth) {
    const typename V::Bytes chunk = V::Load(p + *i);
    V::Store(out + *i, chunk);
    const std::uint32_t feeds = V::TopBits(V::Equal(chunk, line_feed));
    const std::uint32_t hits = V::TopBits(
        V::Or(V::Equal(V::And(chunk, and_mask), and_value), V::Equal(V::Or(chunk, or_mask), or_value)));
    if ((feeds | hits) == 0) continue;
    if (hits != 0 && *match == kNone) *match = *i + static_cast<std::size_t>(std::countr_zero(hits));
    if (feeds != 0) return *i + static_cast<std::size_t>(std::countr_zero(feeds));
  }
  return kNone;
}

#ifdef VELLUMTIDE_AVX2
__attribute__((target("avx2"), flatten)) std::size_t CopyVectorsAvx2(const char* p, std::size_t n, char* out,
                                                                      const BytePattern& pattern, std::size_t* i,
                                                                      std::size_t* match) {
  return CopyVectors<simd::Avx2>(p, n, out, pattern, i, match);
}
#endif

// Returns the position of the first LF at or after `*i`, or kNone with `*i`
// at the bytes too few for a vector; see CopyVectors.
std::size_t CopyWithVectors(const char* p, std::size_t n, char* out, const BytePattern& pattern, std::size_t* i,
                            std::size_t* match) {
#ifdef VELLUMTIDE_AVX2
  if (simd::HasAvx2()) {
    const std::size_t lf = CopyVectorsAvx2(p, n, out, pattern, i, match);
    if (lf != kNone) return lf;
  }
#endif
  return CopyVectors<simd::Sse2>(p, n, out, pattern, i, match);
}
#endif

#ifdef VELLUMTIDE_SSE2
// Counts into `*feeds` the LFs in whole vectors of `p` from `*i` on, up to
// the vector that holds a 0x1A; leaves `*i` at that vector, or at the bytes
// too few for a vector.
template <typename V>
[[gnu::always_inline]] inline void CountVectors(const char* p, std::size_t n, std::size_t* i, std::uint64_t* feeds) {
  const typename V::Bytes line_feed = V::Splat('\n');
  const typename V::Bytes end_of_text = V::Splat(kEndOfText);
  std::uint64_t count = 0;
  for (; n - *i >= V::kWidth; *i += V::kWidth) {
    const typename V::Bytes chunk = V::Load(p + *i);
    if (V::TopBits(V::Equal(chunk, end_of_text)) != 0) break;
    count += static_cast<std::uint64_t>(std::popcount(V::TopBits(V::Equal(chunk, line_feed))));
  }
  *feeds += count;
}

#ifdef VELLUMTIDE_AVX2
__attribute__((target("avx2,popcnt"), flatten)) void CountVectorsAvx2(const char* p, std::size_t n, std::size_t* i,
                                                                std::uint64_t* feeds) {
  CountVectors<simd::Avx2>(p, n, i, feeds);
}
#endif
#endif

// Scans `p` from `*i` for a run of lines that end in CR LF, adding to `*run`
// each line ended before `n`, up to `max_lines`; `*cr_before` tells whether
// the byte before `*i` is a CR of the run. Returns whether the run has
// ended (a lone LF, or `max_lines` reached); else `*i` is where to go on.
struct RunScan {
  LineReader::Run run;
  bool cr_before = false;
};

#ifdef VELLUMTIDE_SSE2
template <typename V>
[[gnu::always_inline]] inline bool ScanRunVectors(const char* p, std::size_t n, std::size_t* i, std::uint64_t max_lines,
                                                  RunScan* scan) {
  const typename V::Bytes line_feed = V::Splat('\n');
  const typename V::Bytes carriage_return = V::Splat('\r');
  // In locals, so that the loop keeps them in registers.
  std::size_t at = *i;
  std::uint32_t cr_before = scan->cr_before ? 1u : 0u;
  std::uint64_t lines = scan->run.lines;
  std::size_t bytes = scan->run.bytes;
  bool ended = false;
  for (; n - at >= V::kWidth; at += V::kWidth) {
    const typename V::Bytes chunk = V::Load(p + at);
    std::uint32_t feeds = V::TopBits(V::Equal(chunk, line_feed));
    const std::uint32_t returns = V::TopBits(V::Equal(chunk, carriage_return));
    const std::uint32_t cr_here = (returns << 1) | cr_before;
    cr_before = (returns >> (V::kWidth - 1)) & 1u;
    if (feeds == 0) continue;
    // A LF is a CR LF's when the byte before it is a CR.
    const std::uint32_t lone = feeds & ~cr_here;
    if (lone != 0) feeds &= (lone & (0u - lone)) - 1;
    const std::uint64_t count = static_cast<std::uint64_t>(std::popcount(feeds));
    if (count >= max_lines - lines) {
      for (std::uint64_t k = max_lines - lines; k > 1; --k) feeds &= feeds - 1;
      lines = max_lines;
      bytes = at + static_cast<std::size_t>(std::countr_zero(feeds)) + 1;
      ended = true;
      break;
    }
    if (feeds != 0) {
      lines += count;
      bytes = at + static_cast<std::size_t>(31 - std::countl_zero(feeds)) + 1;
    }
    if (lone != 0) {
      ended = true;
      break;
    }
  }
  *i = at;
  scan->cr_before = cr_before != 0;
  scan->run.lines = lines;
  scan->run.bytes = bytes;
  return ended;
}

#ifdef VELLUMTIDE_AVX2
__attribute__((target("avx2,popcnt"), flatten)) bool ScanRunVectorsAvx2(const char* p, std::size_t n, std::size_t* i,
                                                                  std::uint64_t max_lines, RunScan* scan) {
  return ScanRunVectors<simd::Avx2>(p, n, i, max_lines, scan);
}
#endif
#endif

// Returns the run of lines ended by CR LF at the start of `p` (`n` bytes,
// at most `max_lines` lines; see LineReader::SkipCrLfLines).
LineReader::Run ScanCrLfRun(const char* p, std::size_t n, std::uint64_t max_lines) {
  RunScan scan;
  std::size_t i = 0;
#ifdef VELLUMTIDE_SSE2
#ifdef VELLUMTIDE_AVX2
  if (simd::HasAvx2() && ScanRunVectorsAvx2(p, n, &i, max_lines, &scan)) return scan.run;
#endif
  if (ScanRunVectors<simd::Sse2>(p, n, &i, max_lines, &scan)) return scan.run;
#endif
  for (; i < n; ++i) {
    if (p[i] == '\n') {
      if (!scan.cr_before) break;
      scan.run.bytes = i + 1;
      if (++scan.run.lines == max_lines) break;
    }
    scan.cr_before = p[i] == '\r';
  }
  return scan.run;
}

// Counts the LFs of `p` before its first 0x1A into `*feeds`. Returns the
// length of the text: where that 0x1A is, or `n`.
std::size_t CountLineFeeds(const char* p, std::size_t n, std::uint64_t* feeds) {
  std::size_t i = 0;
#ifdef VELLUMTIDE_SSE2
#ifdef VELLUMTIDE_AVX2
  if (simd::HasAvx2()) CountVectorsAvx2(p, n, &i, feeds);
#endif
  CountVectors<simd::Sse2>(p, n, &i, feeds);
#endif
  for (; i < n; ++i) {
    if (p[i] == kEndOfText) return i;
    if (p[i] == '\n') ++*feeds;
  }
  return n;
}

}  // namespace

LineReader::LineReader(std::string_view bytes) : text_(bytes) {
  const void* end = bytes.empty() ? nullptr : std::memchr(bytes.data(), kEndOfText, bytes.size());
  if (end != nullptr) text_ = bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(end) - bytes.data()));
}

std::string_view LineReader::TakeLine(std::size_t lf) {
  std::string_view line = text_.substr(next_, lf - next_);
  next_ = lf + 1;
  if (lf < text_.size() && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string_view LineReader::Next() {
  const std::size_t left = text_.size() - next_;
  const void* lf = std::memchr(text_.data() + next_, '\n', left);
  return TakeLine(lf != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lf) - text_.data())
                                : text_.size());
}

std::string_view LineReader::CopyNext(char* out, const BytePattern& pattern, std::size_t* first_match) {
  const char* p = text_.data() + next_;
  const std::size_t n = text_.size() - next_;
  std::size_t i = 0;
  std::size_t match = kNone;
  std::size_t length = kNone;
#ifdef VELLUMTIDE_SSE2
  length = CopyWithVectors(p, n, out, pattern, &i, &match);
#endif
  if (length == kNone) {
    for (; i < n && p[i] != '\n'; ++i) {
      out[i] = p[i];
      if (match == kNone && pattern.Matches(static_cast<unsigned char>(p[i]))) match = i;
    }
    length = i;
  }
  const std::string_view line = TakeLine(next_ + length);
  *first_match = match < line.size() ? match : line.size();
  return line;
}

LineReader::Run LineReader::SkipCrLfLines(std::uint64_t max_bytes, std::uint64_t max_lines) {
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(text_.size() - next_, max_bytes));
  if (n == 0 || max_lines == 0) return {};
  const Run run = ScanCrLfRun(text_.data() + next_, n, max_lines);
  next_ += run.bytes;
  return run;
}

bool LineCounter::Add(std::string_view piece) {
  if (text_ended_) return false;
  const std::size_t text = CountLineFeeds(piece.data(), piece.size(), &ended_lines_);
  if (text > 0) open_line_ = piece[text - 1] != '\n';
  text_ended_ = text < piece.size();
  return !text_ended_;
}

}  // namespace vellumtide
