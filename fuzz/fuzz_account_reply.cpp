// The account reply reader with its "check" over any bytes: besides
// crashes it traps on a value longer than its field, on a control byte in
// a value copied into a profile, and on values taken without a matching
// "check".
#include "online/account_requests.h"

#include <cstdint>
#include <string>

namespace {

bool clean(const std::string& s, size_t limit) {
    if (s.size() > limit) return false;
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!data || size > (1 << 20)) return 0;
    const std::string reply(reinterpret_cast<const char*>(data), size);
    for (int language = 0; language < 4; ++language) {
        const AccountReply r = account_reply_read(reply, "AbCdEfGhI", language);
        if (!clean(r.c, 99) || !clean(r.s, 99) || !clean(r.session, 99)) __builtin_trap();
        if (!clean(r.nick, 49) || !clean(r.block.h_a1, 199) || !clean(r.block.h_a3, 199))
            __builtin_trap();
        if (!r.checkMatched && (r.block.valid || r.medals[0] || r.grades[9])) __builtin_trap();
        if (r.ok != (r.errorCode == 0)) __builtin_trap();
    }
    return 0;
}
