// Feeds the input to the bot chat script's reader as a file, plain and (the
// same bytes behind a scrambled-looking first line) scrambled: the script
// must hold only complete entries, end every conversation, and talk itself
// silent within the number of its entries, inside a time bound.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/random.h"
#include "session/bot_chat_script.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void run(const std::string& text) {
    BotChatScript script;
    int32_t delay = 0;
    script.loadText(text.data(), text.size(), &delay);
    check(delay >= 60 && delay < 900);
    check(script.openers.size() <= script.entries.size());
    for (const auto& e : script.entries) {
        bool line = false;
        for (const auto& l : e->lines)
            line = line || l != nullptr;
        check(line);
        check(e->delay >= 1 && e->delay <= 60);
        check(e->nextCount >= 0 && e->nextCount <= BOT_CHAT_MAX_NEXT);
    }
    if (!script.entries.empty()) check(script.entries.back()->kind == BOT_CHAT_ENDS);
    // An entry without a line in the game's language (nor a Finnish one)
    // gives no line but its delay: the talk goes on until the delay is -1.
    size_t taken = 0;
    for (;;) {
        const ChatLine* line = script.takeLine(&delay);
        if (delay == -1) {
            check(!line);
            break;
        }
        check(++taken <= script.entries.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto began = std::chrono::steady_clock::now();
    pv_srand(static_cast<uint32_t>(size));
    const std::string text(reinterpret_cast<const char*>(data), size);
    run(text);
    run("abcdefgh\n" + text);
    check(std::chrono::steady_clock::now() - began < std::chrono::seconds(2));
    return 0;
}
