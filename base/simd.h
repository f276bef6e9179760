// The one place that decides which vector instructions the core uses: SSE2
// wherever the compiler targets it, and AVX2 chosen at run time on
// processors that have it. Every vector path has a portable twin; defining
// VELLUMTIDE_NO_SIMD builds the twins instead, VELLUMTIDE_NO_AVX2 leaves out
// the AVX2 paths (the tests build and check all three).
//
// Sse2 and Avx2 give the operations a byte-scanning loop needs under the
// same names, so that such a loop is written once as a template over them.
// The Avx2 operations are compiled for AVX2 only: a loop over them must be
// called from a function marked __attribute__((target("avx2"), flatten)),
// and only when HasAvx2() is true.
#ifndef VELLUMTIDE_BASE_SIMD_H_
#define VELLUMTIDE_BASE_SIMD_H_

#include <cstdint>

#if defined(__SSE2__) && !defined(VELLUMTIDE_NO_SIMD)
#define VELLUMTIDE_SSE2 1
#include <emmintrin.h>
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(VELLUMTIDE_NO_AVX2)
#define VELLUMTIDE_AVX2 1
#include <immintrin.h>
// A loop template over Avx2 passes 32-byte vectors between functions that
// are all inlined into AVX2 code, so the calling convention GCC warns about
// is never used.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif
#endif

namespace vellumtide::simd {

#ifdef VELLUMTIDE_SSE2
// Sixteen bytes at a time.
struct Sse2 {
  using Bytes = __m128i;
  static constexpr int kWidth = 16;

  static Bytes Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
  static void Store(void* p, Bytes v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
  static Bytes Splat(unsigned char c) { return _mm_set1_epi8(static_cast<char>(c)); }
  static Bytes Equal(Bytes a, Bytes b) { return _mm_cmpeq_epi8(a, b); }
  static Bytes And(Bytes a, Bytes b) { return _mm_and_si128(a, b); }
  static Bytes Or(Bytes a, Bytes b) { return _mm_or_si128(a, b); }
  // Returns bit k set when byte k of `v` has its top bit set.
  static std::uint32_t TopBits(Bytes v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); }
};
#endif

#ifdef VELLUMTIDE_AVX2
// Returns whether this processor runs the AVX2 paths.
inline bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// Thirty-two bytes at a time.
struct Avx2 {
  using Bytes = __m256i;
  static constexpr int kWidth = 32;

  __attribute__((target("avx2"))) static Bytes Load(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
  }
  __attribute__((target("avx2"))) static void Store(void* p, Bytes v) {
    _mm256_storeu_si256(static_cast<__m256i*>(p), v);
  }
  __attribute__((target("avx2"))) static Bytes Splat(unsigned char c) {
    return _mm256_set1_epi8(static_cast<char>(c));
  }
  __attribute__((target("avx2"))) static Bytes Equal(Bytes a, Bytes b) { return _mm256_cmpeq_epi8(a, b); }
  __attribute__((target("avx2"))) static Bytes And(Bytes a, Bytes b) { return _mm256_and_si256(a, b); }
  __attribute__((target("avx2"))) static Bytes Or(Bytes a, Bytes b) { return _mm256_or_si256(a, b); }
  __attribute__((target("avx2"))) static std::uint32_t TopBits(Bytes v) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
  }
};
#endif

}  // namespace vellumtide::simd

#endif  // VELLUMTIDE_BASE_SIMD_H_
