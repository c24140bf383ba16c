// Reads the input as ban.dat: every entry read must come back from the
// writer as one six-line block without control bytes, and the writer's text
// must read back as the same entries.
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/ban_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BanList list;
    list.readFileText(std::string(reinterpret_cast<const char*>(data), size), nullptr);
    const std::string text = list.fileText();
    size_t lines = 0;
    for (char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (ch == '\n')
            ++lines;
        else if (c < 0x20 || c == 0x7F)
            std::abort();
    }
    if (lines != 2 + 6 * list.entries.size()) std::abort();
    BanList back;
    back.readFileText(text, nullptr);
    if (back.entries.size() != list.entries.size()) std::abort();
    for (size_t i = 0; i < list.entries.size(); ++i)
        if (back.entries[i]->machineId != list.entries[i]->machineId) std::abort();
    return 0;
}
