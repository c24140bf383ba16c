#pragma once
// BotChatScript: what the computer participants of a cup of type 13 say in
// the chat. The script (botinfo.dat) holds short conversations; each starts
// from a randomly drawn opening entry and follows the entries' NEXT links
// until an entry that ends it. Each conversation is used once a game, also
// one that a link from another conversation runs into, so no entry is said
// twice in a game.
//
// The file is text, one keyword a line (NEW, END, NAME:, ID:, DELAY:, FI:,
// EN:, RU:, UA:, NEXT:), entries separated by empty lines. It is plain when
// its first line holds "***" as characters 4 to 6 (or is at most 3
// characters with its line end); otherwise every line is scrambled with the
// program's text scrambler.

#include <cstdint>
#include <memory>
#include <vector>

#include "host/chat_line.h"

constexpr int32_t BOT_CHAT_LANGUAGES = 4; // FI, EN, RU, UA
constexpr int32_t BOT_CHAT_MAX_NEXT = 10;
constexpr int32_t BOT_CHAT_OPENS = 0;
constexpr int32_t BOT_CHAT_ORDINARY = 1;
constexpr int32_t BOT_CHAT_ENDS = 2;

struct BotChatEntry {
    int32_t id = -1;
    std::unique_ptr<ChatLine> lines[BOT_CHAT_LANGUAGES];
    int32_t kind = BOT_CHAT_ORDINARY;
    // The block began with NEW: it starts a conversation even when it also
    // ends it (NEW with END leaves kind at BOT_CHAT_ENDS).
    bool opens = false;
    int32_t delay = 8; // seconds to the next line, 1..60
    int32_t nextIds[BOT_CHAT_MAX_NEXT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t nextCount = 0;
};

class BotChatScript {
public:
    // Reads the script (a missing or unreadable file leaves it empty) and
    // draws the first conversation; *firstDelay gets a long pause.
    void load(const char* path, int32_t* firstDelay);
    // The script from text already in memory, as load reads a file.
    void loadText(const char* text, size_t size, int32_t* firstDelay);
    // The current entry's line in the settings' language (its Finnish line
    // when that has none), null without a current entry. *delay: -1 without
    // one, a long pause after a conversation's last line, else the entry's
    // delay. The script then moves on.
    const ChatLine* takeLine(int32_t* delay);
    void clear();
    // The entry after the current one (or a fresh opener); null when all
    // conversations are used.
    BotChatEntry* pickNext();

    std::vector<std::unique_ptr<BotChatEntry>> entries; // in file order
    std::vector<BotChatEntry*> openers;                 // not yet used
    BotChatEntry* current = nullptr;
};

// A long pause between conversations, in seconds: 60..359 with the profile's
// fast bot chat right, else 60..899.
int32_t bot_chat_random_delay();
