#pragma once
// One line of the host's chat queue: who said it (empty for the host's own
// notices), the text, and its kind (0 chat, 1 notice).

#include <cstdint>
#include <string>

struct ChatLine {
    std::string sender;
    std::string text;
    int32_t kind = 0;
};
