/*
 * Turns the script text into a list of entries and then walks through them one line at a time.
 * Each raw piece is unscrambled if need be, trimmed and converted before its keyword is read, and
 * an empty line closes a block, which then lands in entries. That list owns the objects; openers
 * and current only point into it, so the three are cleared together. takeLine hands out the
 * current line and moves on through pickNext, which follows links forward or draws an opener and
 * uses it up.
 */
#include "session/bot_chat_script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "career/profiles/campaign_player.h"
#include "core/charset.h"
#include "core/folders.h"
#include "core/random.h"
#include "core/settings.h"
#include "core/text_scramble.h"

namespace {

constexpr size_t LINE_LIMIT = 255;
constexpr size_t FILE_LIMIT = 1 << 20;
const char* const kLanguageKeys[BOT_CHAT_LANGUAGES] = {"FI:", "EN:", "RU:", "UA:"};

std::string trimmed(const std::string& s) {
    const char* ws = " \r\n\t";
    const size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

// The rest of a line after its keyword, leading blanks and tabs skipped.
std::string rest_after(const std::string& line, size_t keyword) {
    const size_t a = line.find_first_not_of(" \t", keyword);
    return a == std::string::npos ? "" : line.substr(a);
}

bool starts_with(const std::string& line, const char* keyword) {
    return line.compare(0, std::strlen(keyword), keyword) == 0;
}

// The file's lines as the reader takes them: at most 255 characters each
// (a longer line goes on in the next), the line end kept.
std::vector<std::string> split_lines(const char* text, size_t size) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < size) {
        size_t end = at;
        while (end < size && end - at < LINE_LIMIT && text[end] != '\n')
            ++end;
        if (end < size && text[end] == '\n' && end - at < LINE_LIMIT) ++end;
        out.emplace_back(text + at, end - at);
        at = end;
    }
    return out;
}

// The first line decides for the whole text: "abc***" is plain, "abcdef" is scrambled. The size
// test also keeps compare's start position inside the string, as it throws beyond the end.
bool scrambled_file(const std::string& first) {
    return first.size() > 3 && first.compare(3, 3, "***") != 0;
}

// Unscrambles a trimmed line; one that does not unscramble reads as empty.
std::string unscrambled(const std::string& line) {
    // plain may stay null when unscrambling fails; free accepts null, so one call covers both
    // outcomes.
    char* plain = nullptr;
    std::string out;
    if (text_unscramble(trimmed(line).c_str(), &plain) && plain) out = plain;
    std::free(plain);
    return out;
}

std::string to_game(const std::string& line, bool first) {
    std::string s = trimmed(line);
    // A zero byte would end the text early: the rest of the line is dropped.
    s.resize(std::strlen(s.c_str()));
    std::vector<char> buffer(s.begin(), s.end());
    buffer.push_back(0);
    charset_utf8_to_game(buffer.data(), first);
    return trimmed(buffer.data());
}

struct PendingEntry {
    std::unique_ptr<BotChatEntry> entry = std::make_unique<BotChatEntry>();
    bool opens = false;
    bool hasLine() const {
        for (const auto& l : entry->lines)
            if (l) return true;
        return false;
    }
};

// END anywhere in the list makes this the conversation's last entry. Otherwise "3,7" gives the ids
// 3 and 7 with nextCount 2. A part without digits reads as 0, so an empty list links to id 0, and
// ids past the tenth are dropped.
void read_next_ids(BotChatEntry* e, const std::string& rest) {
    if (rest.find("END") != std::string::npos) {
        e->kind = BOT_CHAT_ENDS;
        return;
    }
    e->nextCount = 0;
    size_t at = 0;
    while (at <= rest.size() && e->nextCount < BOT_CHAT_MAX_NEXT) {
        const size_t comma = rest.find(',', at);
        const std::string part =
            rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        e->nextIds[e->nextCount++] = static_cast<int32_t>(std::strtol(part.c_str(), nullptr, 10));
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
}

// The entry a conversation walks into. An opener is taken only while it is
// unused, and is used from then on, so a link into another conversation
// never has it said a second time. Null for an opener already used.
BotChatEntry* enter(std::vector<BotChatEntry*>& openers, BotChatEntry* e) {
    if (!e->opens) return e;
    const auto unused = std::find(openers.begin(), openers.end(), e);
    if (unused == openers.end()) return nullptr;
    openers.erase(unused);
    return e;
}

} // namespace

int32_t bot_chat_random_delay() {
    const CampaignPlayer* profile = g_currentCampaignPlayer;
    const bool fast = profile && profile->hasFastBotChatRight();
    return 60 + random_int(fast ? 300 : 840);
}

void BotChatScript::clear() {
    openers.clear();
    entries.clear();
    current = nullptr;
}

void BotChatScript::load(const char* path, int32_t* firstDelay) {
    std::string text;
    if (FILE* f = path ? file_open(path, "rb") : nullptr) {
        char chunk[4096];
        size_t got;
        while (text.size() < FILE_LIMIT && (got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            text.append(chunk, got);
        file_close(f);
        if (text.size() > FILE_LIMIT) text.clear(); // no script is that long
    }
    // Also reached with empty text for a null path or a file that did not open: the old script is
    // still cleared and firstDelay still set.
    loadText(text.data(), text.size(), firstDelay);
}

void BotChatScript::loadText(const char* text, size_t size, int32_t* firstDelay) {
    clear();
    const std::vector<std::string> raw = split_lines(text ? text : "", text ? size : 0);
    const bool scrambled = !raw.empty() && scrambled_file(raw[0]);
    PendingEntry pending;
    // Kept across entries, so a NAME: line holds until the next one. It must stand before the
    // language lines it is for, because each takes its sender when it is read.
    std::string name;
    for (size_t i = 0; i < raw.size(); ++i) {
        const std::string line = to_game(scrambled ? unscrambled(raw[i]) : raw[i], i == 0);
        BotChatEntry* e = pending.entry.get();
        if (line.empty()) {
            // A block with no spoken line yet stays open, so its NEW, ID: or DELAY: carries over
            // the empty line to the text below.
            if (!pending.hasLine()) continue;
            if (pending.opens) {
                // An entry without links continues with the next one in the file, so the one
                // before would otherwise run on into the new conversation.
                if (!entries.empty()) entries.back()->kind = BOT_CHAT_ENDS;
                // The pointer survives the move below: ownership changes hands, but the entry
                // stays where it was allocated.
                openers.push_back(e);
            }
            entries.push_back(std::move(pending.entry));
            pending = PendingEntry();
            continue;
        }
        if (starts_with(line, "NEW")) {
            e->kind = BOT_CHAT_OPENS;
            // kind alone cannot keep this, as a later END in the block overwrites it.
            e->opens = true;
            pending.opens = true;
        } else if (starts_with(line, "END")) {
            e->kind = BOT_CHAT_ENDS;
        } else if (starts_with(line, "NAME:")) {
            name = trimmed(rest_after(line, 5));
        } else if (starts_with(line, "ID:")) {
            e->id = static_cast<int32_t>(std::strtol(line.c_str() + 3, nullptr, 10));
        } else if (starts_with(line, "DELAY:")) {
            const long d = std::strtol(line.c_str() + 6, nullptr, 10);
            // "DELAY:60" is taken, while "DELAY:0" or "DELAY:61" keeps the default of 8.
            if (d >= 1 && d <= 60) e->delay = static_cast<int32_t>(d);
        } else if (starts_with(line, "NEXT:")) {
            read_next_ids(e, line.substr(5));
        } else {
            for (int32_t k = 0; k < BOT_CHAT_LANGUAGES; ++k) {
                if (!starts_with(line, kLanguageKeys[k])) continue;
                auto said = std::make_unique<ChatLine>();
                said->sender = name;
                said->text = rest_after(line, 3);
                e->lines[k] = std::move(said);
                break;
            }
        }
    }
    if (pending.hasLine()) {
        // The conversation before a last opening block ends there too, or it
        // would run on into that block and say it twice.
        if (pending.opens) {
            if (!entries.empty()) entries.back()->kind = BOT_CHAT_ENDS;
            openers.push_back(pending.entry.get());
        }
        pending.entry->kind = BOT_CHAT_ENDS;
        entries.push_back(std::move(pending.entry));
    } else if (!entries.empty()) {
        entries.back()->kind = BOT_CHAT_ENDS;
    }
    // clear left current null, so this draws a random opener, or stays null when the script has
    // none.
    current = pickNext();
    if (firstDelay) *firstDelay = bot_chat_random_delay();
}

// Leaves current alone but may remove an opener, so an extra call can lose a conversation. With
// entries 1 (NEW), 2, 3 and 9 (NEW), a link from 1 to 3 skips 2, a link to 9 enters that
// conversation if unused, and a link to 12 stops at 9 and falls through to a random opener.
// Searching only forward keeps a conversation from looping.
BotChatEntry* BotChatScript::pickNext() {
    if (current && current->kind != BOT_CHAT_ENDS) {
        size_t pos = 0;
        while (pos < entries.size() && entries[pos].get() != current)
            ++pos;
        BotChatEntry* next = nullptr;
        if (current->nextCount == 0) {
            if (pos + 1 < entries.size()) next = enter(openers, entries[pos + 1].get());
        } else if (pos < entries.size()) {
            const int32_t id = current->nextIds[random_int(current->nextCount)];
            for (size_t k = pos + 1; k < entries.size(); ++k) {
                BotChatEntry* e = entries[k].get();
                // The search stops at the next conversation, which a link
                // may still name.
                if (e->opens) {
                    if (e->id == id) next = enter(openers, e);
                    break;
                }
                if (e->id == id) {
                    next = e;
                    break;
                }
            }
        }
        if (next) return next;
    }
    if (openers.empty()) return nullptr;
    const size_t k = static_cast<size_t>(random_int(static_cast<int>(openers.size())));
    BotChatEntry* opener = openers[k];
    openers.erase(openers.begin() + static_cast<std::ptrdiff_t>(k));
    return opener;
}

const ChatLine* BotChatScript::takeLine(int32_t* delay) {
    BotChatEntry* e = current;
    if (!e) {
        if (delay) *delay = -1;
        return nullptr;
    }
    const int32_t language = g_settings ? g_settings->Language : 0;
    // The result can be null with a normal delay too, when the entry has neither the chosen
    // language nor a Finnish line.
    const ChatLine* line = language >= 0 && language < BOT_CHAT_LANGUAGES && e->lines[language]
                               ? e->lines[language].get()
                               : e->lines[0].get();
    // Worked out before current moves on. The returned line still belongs to entries and is valid
    // until the next clear or load.
    if (delay) *delay = e->kind == BOT_CHAT_ENDS ? bot_chat_random_delay() : e->delay;
    current = pickNext();
    return line;
}
