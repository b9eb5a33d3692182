#pragma once

#include <cstdio>
#include <cstdlib>

// A promise of the code under fuzzing that an input broke: libFuzzer keeps the input as a
// crash. Unlike assert, it holds in every build.
#define FUZZ_REQUIRE(condition)                                                    \
  do {                                                                             \
    if (!(condition)) {                                                            \
      std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                \
    }                                                                              \
  } while (false)
