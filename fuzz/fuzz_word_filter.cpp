// The host's word filter in every mode on arbitrary text: the first byte is
// the mode. Every call ends, a clean result leaves no outputs, and a
// replaced text grows by at most a soft word per three characters.
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/chat_word_filter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static ChatWordFilter filter;
    const int32_t mode = data[0] % 4;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const char* filtered = nullptr;
    const char* marked = nullptr;
    const int result = filter.apply(mode, text.c_str(), &filtered, &marked);
    const size_t length = std::strlen(text.c_str());
    if (result == 1) {
        if (filtered || marked) std::abort();
        return 0;
    }
    if (mode == CHAT_FILTER_OFF || !marked) std::abort();
    if (mode == CHAT_FILTER_BLOCK && filtered) std::abort();
    if (mode == CHAT_FILTER_BEEP && (!filtered || std::strlen(filtered) != length)) std::abort();
    if (mode == CHAT_FILTER_REPLACE && (!filtered || std::strlen(filtered) > length * 4 + 12))
        std::abort();
    return 0;
}
