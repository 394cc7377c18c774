#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ayatile::fuzz {

// A broken rule ends the run the way a crash does, so that libFuzzer keeps the input that broke it.
[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "rule broken: %s\n", what.c_str());
    std::abort();
}

}  // namespace ayatile::fuzz
