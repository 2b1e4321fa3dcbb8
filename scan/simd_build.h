#pragma once

// Which vector instructions this build compiles scanners for; the one place that decides it.
// SSE2 where the compiler targets it (every x86-64, Windows too), unless OSTRIVEL_PORTABLE_SCAN
// asks for the plain C++ path that other processors take; CI builds and tests that path once,
// so it stays right. AVX2 is compiled beside SSE2 with GCC's target attribute; which of them a
// run takes is chosen at run time (instruction_set.h). Not for Windows: GCC
// there does not align the stack to 32 bytes, so a spilled AVX register can fault (GCC bug
// 54412).
#if defined(__SSE2__) && !defined(OSTRIVEL_PORTABLE_SCAN)
#define OSTRIVEL_SCAN_SSE2 1
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
#define OSTRIVEL_SCAN_AVX2 1
#define OSTRIVEL_TARGET_AVX2 __attribute__((target("avx2,bmi,bmi2")))
#endif
#endif
