#pragma once
// The size of a run: small in ctest, the full size when bench/reliability/run-reliability.sh asks.

#include <cstdlib>
#include <string>

namespace reliability {

inline int runSize(const char* variable, int testSize)
{
    const char* value = std::getenv(variable);
    const int size = value ? std::atoi(value) : 0;
    return size > 0 ? size : testSize;
}

} // namespace reliability
