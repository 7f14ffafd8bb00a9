#!/usr/bin/env bash
# The optimisation of CI's test-only builds (clang-build.sh, ci-tsan.sh), as a CMake option:
# -O1 with line tables only (-g1, which clang and gcc both take), as OSS-Fuzz builds its
# sanitizer targets. Less compile time than -O2 -g, and a sanitizer's stack still
# names file and line.
echo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
