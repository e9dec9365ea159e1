#pragma once
// A fuzz target's own check beyond the sanitizers': a failure prints "<target> fuzz check failed:
// <what>" (run-fuzzers.sh looks for it) and aborts, so that libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <string_view>

class FuzzCheck {
public:
    explicit constexpr FuzzCheck(const char* target) : target_(target) {}

    void operator()(bool condition, std::string_view what) const { (*this)(condition, {}, what); }

    // The same with what is checked named in two parts, put together only when the check fails.
    void operator()(bool condition, std::string_view prefix, std::string_view what) const
    {
        if (condition)
            return;
        std::fprintf(stderr, "%s fuzz check failed: %.*s%.*s\n", target_, static_cast<int>(prefix.size()),
                     prefix.data(), static_cast<int>(what.size()), what.data());
        std::abort();
    }

private:
    const char* target_;
};
