#pragma once

// The one place where the scanners' instruction set is chosen: SSE2 where the compiler targets
// it (every x86-64, Windows too), unless OSTRIVEL_PORTABLE_SCAN asks for the plain C++ path that
// other processors take. CI builds and tests that path once, so it stays right.
#if defined(__SSE2__) && !defined(OSTRIVEL_PORTABLE_SCAN)
#define OSTRIVEL_SCAN_SSE2 1
#endif
