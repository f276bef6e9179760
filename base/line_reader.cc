#include "base/line_reader.h"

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
__attribute__((target("avx2"), flatten)) void CountVectorsAvx2(const char* p, std::size_t n, std::size_t* i,
                                                                std::uint64_t* feeds) {
  CountVectors<simd::Avx2>(p, n, i, feeds);
}
#endif
#endif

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

bool LineCounter::Add(std::string_view piece) {
  if (text_ended_) return false;
  const std::size_t text = CountLineFeeds(piece.data(), piece.size(), &ended_lines_);
  if (text > 0) open_line_ = piece[text - 1] != '\n';
  text_ended_ = text < piece.size();
  return !text_ended_;
}

}  // namespace vellumtide
