// Whether the kyd core uses its SSE2 code paths. Every such path has a
// portable twin; defining VELLUMTIDE_NO_SIMD builds the twins instead (the
// tests build and check both).
#ifndef VELLUMTIDE_KYD_SIMD_H_
#define VELLUMTIDE_KYD_SIMD_H_

#if defined(__SSE2__) && !defined(VELLUMTIDE_NO_SIMD)
#define VELLUMTIDE_KYD_SSE2 1
#include <emmintrin.h>
#endif

#endif  // VELLUMTIDE_KYD_SIMD_H_
