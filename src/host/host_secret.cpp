/*
 * Compares passwords byte by byte and keeps a short list of addresses with their wrong guesses. A
 * null text or address counts as an empty one throughout. The caller passes the time in, and
 * entries expire only while fail runs, so count can still report an old number.
 */
#include "host/host_secret.h"

#include <algorithm>
#include <cstring>

bool host_secret_equal(const char* given, const char* stored) {
    given = given ? given : "";
    stored = stored ? stored : "";
    const size_t a = std::strlen(given), b = std::strlen(stored);
    const size_t n = std::max(a, b);
    unsigned difference = a == b ? 0u : 1u;
    // Runs to the longer length with zeros for the missing bytes, gathering differences instead of
    // stopping at the first.
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a ? static_cast<unsigned char>(given[i]) : 0;
        const unsigned char y = i < b ? static_cast<unsigned char>(stored[i]) : 0;
        difference |= static_cast<unsigned>(x ^ y);
    }
    return difference == 0;
}

bool GuessCounter::fail(const char* address, uint32_t now) {
    const std::string key = address ? address : "";
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.address == key; });
    if (it == entries_.end()) {
        // Addresses quiet for long are forgotten, so the list stays small.
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                      [&](const Entry& e) { return now - e.last > forgetMs_; }),
                       entries_.end());
        entries_.push_back(Entry{key, 0, now});
        // Erasing and appending invalidate the earlier iterator, so it is taken anew.
        it = entries_.end() - 1;
    } else if (now - it->last > forgetMs_) {
        it->count = 0;
    }
    it->last = now;
    // With a limit of 5, the fourth guess leaves 4 and returns false; the fifth returns true and
    // removes the entry.
    if (++it->count < limit_) return false;
    entries_.erase(it);
    return true;
}

void GuessCounter::forget(const char* address) {
    const std::string key = address ? address : "";
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return e.address == key; }),
                   entries_.end());
}

int32_t GuessCounter::count(const char* address) const {
    for (const Entry& e : entries_)
        if (e.address == (address ? address : "")) return e.count;
    return 0;
}
