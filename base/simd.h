// The one place that decides which vector instructions the core uses: SSE2
// wherever the compiler targets it, and AVX2 chosen at run time on
// processors that have it. Every vector path has a portable twin; defining
// VELLUMTIDE_NO_SIMD builds the twins instead, VELLUMTIDE_NO_AVX2 leaves out
// the AVX2 paths (the tests build and check all three).
//
// Sse2 and Avx2 give the operations a vector loop needs under the same
// names, so that such a loop is written once as a template over them. The
// Avx2 operations are compiled for AVX2 only, so a loop over them must be
// marked [[gnu::always_inline]] and called from a function marked
// __attribute__((target("avx2"), flatten)), and only when HasAvx2() is true:
// then the whole loop is AVX2 code and its calls agree on how registers
// are passed.
#ifndef VELLUMTIDE_BASE_SIMD_H_
#define VELLUMTIDE_BASE_SIMD_H_

#include <cstdint>

#if defined(__SSE2__) && !defined(VELLUMTIDE_NO_SIMD)
#define VELLUMTIDE_SSE2 1
#include <emmintrin.h>
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(VELLUMTIDE_NO_AVX2)
#define VELLUMTIDE_AVX2 1
#include <immintrin.h>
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
  static Bytes Xor(Bytes a, Bytes b) { return _mm_xor_si128(a, b); }
  // The smaller and the larger of each pair of unsigned bytes.
  static Bytes Min(Bytes a, Bytes b) { return _mm_min_epu8(a, b); }
  static Bytes Max(Bytes a, Bytes b) { return _mm_max_epu8(a, b); }
  // Returns bit k set when byte k of `v` has its top bit set.
  static std::uint32_t TopBits(Bytes v) { return static_cast<std::uint32_t>(_mm_movemask_epi8(v)); }

  // The same register as 32-bit words.
  static Bytes SplatWord(std::uint32_t w) { return _mm_set1_epi32(static_cast<int>(w)); }
  static Bytes AddWords(Bytes a, Bytes b) { return _mm_add_epi32(a, b); }
  static Bytes HighHalves(Bytes a) { return _mm_srli_epi32(a, 16); }
  // Returns the low 32 bits of each product (SSE2 has no multiply that
  // keeps the low half of four).
  static Bytes MultiplyWords(Bytes a, Bytes b) {
    const __m128i even = _mm_mul_epu32(a, b);
    const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(a, 32), _mm_srli_epi64(b, 32));
    return _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                              _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
  }
  // Returns the words of `a`, then those of `b`, each cut to 16 bits with
  // signed saturation, in order.
  static Bytes PackWords(Bytes a, Bytes b) { return _mm_packs_epi32(a, b); }
};
#endif

#ifdef VELLUMTIDE_AVX2
// Returns whether this processor runs the AVX2 paths.
inline bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// Thirty-two bytes at a time. The register travels in a struct: a loop
// template over these operations is compiled without AVX (it is inlined
// into AVX2 code only), and a bare 256-bit vector may not cross such a
// function's calls.
struct Avx2 {
  struct Bytes {
    __m256i v;
  };
  static constexpr int kWidth = 32;

  __attribute__((target("avx2"))) static Bytes Load(const void* p) {
    return {_mm256_loadu_si256(static_cast<const __m256i*>(p))};
  }
  __attribute__((target("avx2"))) static void Store(void* p, Bytes a) {
    _mm256_storeu_si256(static_cast<__m256i*>(p), a.v);
  }
  __attribute__((target("avx2"))) static Bytes Splat(unsigned char c) {
    return {_mm256_set1_epi8(static_cast<char>(c))};
  }
  __attribute__((target("avx2"))) static Bytes Equal(Bytes a, Bytes b) { return {_mm256_cmpeq_epi8(a.v, b.v)}; }
  __attribute__((target("avx2"))) static Bytes And(Bytes a, Bytes b) { return {_mm256_and_si256(a.v, b.v)}; }
  __attribute__((target("avx2"))) static Bytes Or(Bytes a, Bytes b) { return {_mm256_or_si256(a.v, b.v)}; }
  __attribute__((target("avx2"))) static Bytes Xor(Bytes a, Bytes b) { return {_mm256_xor_si256(a.v, b.v)}; }
  __attribute__((target("avx2"))) static Bytes Min(Bytes a, Bytes b) { return {_mm256_min_epu8(a.v, b.v)}; }
  __attribute__((target("avx2"))) static Bytes Max(Bytes a, Bytes b) { return {_mm256_max_epu8(a.v, b.v)}; }
  __attribute__((target("avx2"))) static std::uint32_t TopBits(Bytes a) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(a.v));
  }

  __attribute__((target("avx2"))) static Bytes SplatWord(std::uint32_t w) {
    return {_mm256_set1_epi32(static_cast<int>(w))};
  }
  __attribute__((target("avx2"))) static Bytes AddWords(Bytes a, Bytes b) { return {_mm256_add_epi32(a.v, b.v)}; }
  __attribute__((target("avx2"))) static Bytes HighHalves(Bytes a) { return {_mm256_srli_epi32(a.v, 16)}; }
  __attribute__((target("avx2"))) static Bytes MultiplyWords(Bytes a, Bytes b) {
    return {_mm256_mullo_epi32(a.v, b.v)};
  }
  // The pack works within 128-bit halves; the words are put back in order.
  __attribute__((target("avx2"))) static Bytes PackWords(Bytes a, Bytes b) {
    return {_mm256_permute4x64_epi64(_mm256_packs_epi32(a.v, b.v), _MM_SHUFFLE(3, 1, 2, 0))};
  }
};
#endif

}  // namespace vellumtide::simd

#endif  // VELLUMTIDE_BASE_SIMD_H_
