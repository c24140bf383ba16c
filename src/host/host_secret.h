#pragma once
// Password checks of the host: compares that take the same time whatever
// the texts hold, and the per-address count of wrong guesses that bans a
// guessing address for a while.

#include <cstdint>
#include <string>
#include <vector>

// Equal texts, compared without an early exit.
bool host_secret_equal(const char* given, const char* stored);

// Five wrong guesses from one address within a quarter of an hour: the
// caller bans the address for five minutes.
constexpr int32_t HOST_GUESS_LIMIT = 5;
constexpr int32_t HOST_GUESS_BAN_MINUTES = 5;
constexpr uint32_t HOST_GUESS_FORGET_MS = 15 * 60 * 1000;

class GuessCounter {
public:
    // limit wrong guesses, each within forgetMs of the one before.
    explicit GuessCounter(int32_t limit = HOST_GUESS_LIMIT,
                          uint32_t forgetMs = HOST_GUESS_FORGET_MS)
        : limit_(limit), forgetMs_(forgetMs) {}
    // Counts one wrong guess; true when the address has reached the limit
    // (its count starts over then).
    bool fail(const char* address, uint32_t now);
    // A right answer forgets the address's count.
    void forget(const char* address);
    int32_t count(const char* address) const;

private:
    struct Entry {
        std::string address;
        int32_t count = 0;
        uint32_t last = 0;
    };
    std::vector<Entry> entries_;
    int32_t limit_;
    uint32_t forgetMs_;
};
