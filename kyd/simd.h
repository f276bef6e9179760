// Whether the kyd core uses its SSE2 code paths, and AVX2 ones chosen at
// run time on processors that have it. Every such path has a portable twin;
// defining VELLUMTIDE_NO_SIMD builds the twins instead, VELLUMTIDE_NO_AVX2
// leaves out the AVX2 paths (the tests build and check all three).
#ifndef VELLUMTIDE_KYD_SIMD_H_
#define VELLUMTIDE_KYD_SIMD_H_

#if defined(__SSE2__) && !defined(VELLUMTIDE_NO_SIMD)
#define VELLUMTIDE_KYD_SSE2 1
#include <emmintrin.h>
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(VELLUMTIDE_NO_AVX2)
#define VELLUMTIDE_KYD_AVX2 1
#include <immintrin.h>

namespace vellumtide {

// Returns whether this processor runs the AVX2 paths.
inline bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

}  // namespace vellumtide
#endif
#endif

#endif  // VELLUMTIDE_KYD_SIMD_H_
