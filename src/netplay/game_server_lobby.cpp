// Who takes part in the next or the running competition: the player limit
// and the waiting players who come in when there is room.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "career/cups/cup.h"
#include "core/debug_log.h"
#include "core/list.h"
#include "core/string_list.h"
#include "core/text_table.h"
#include "host/game_client_info.h"
#include "lake/lake_file.h"
#include "net/messages/lobby_messages.h"
#include "netplay/game_server.h"
#include "people/human.h"
#include "people/human_list.h"
#include "session/game.h"
#include "session/player.h"

namespace {

// Sorts the highest key first. With a stable sort, entries with equal keys keep their earlier
// order.
bool sort_by_key_desc(GameClientInfo* a, GameClientInfo* b) {
    return a->intKey() > b->intKey();
}

} // namespace

// Answers whether one more player can come in, setting a single bot aside if the game is full.
// With a limit of 8 and 8 in the game, one bot leaves and the ninth player finds a place.
bool GameServer::makeRoom() {
    if (listPlayersInGame(nullptr) < host_max_players()) return true;
    // Bots give way to humans, but not while a start is loading nor in the
    // last 90 s of a competition.
    std::vector<GameClientInfo*> bots;
    if (!autoBotsEnabled || listBotsInGame(&bots) == 0) return false;
    if (gamePhase_ == 1 || gamePhase_ == 2) return false;
    // A running competition without a linked game gives no remaining time to judge by, so the bot
    // stays.
    if (gamePhase_ == 3 && (!linkedGame || linkedGame->update() < 90)) return false;
    GameClientInfo* bot = bots.back();
    char text[200];
    std::snprintf(text, sizeof text,
                  "Bot (%s) was automatically removed to make space for a human player.",
                  bot->name);
    human* person = g_humanList ? g_humanList->findByName(bot->name) : nullptr;
    bot->inGame = 0;
    for (auto it = localEntries_.begin(); it != localEntries_.end(); ++it)
        if (it->get() == bot) {
            // Ownership moves to the set-aside list, so the raw pointer to the bot stays valid and
            // moveWaitingPlayersIn can bring the bot back later. The erase invalidates the
            // iterator, which is why the loop ends at once.
            setAsideBots_.push_back(std::move(*it));
            localEntries_.erase(it);
            break;
        }
    notifyAdmins(text, true, nullptr);
    // Once the competition runs, dropping the entry is not enough: the bot's person must leave the
    // game too, and the clients are sent the new state.
    if (gamePhase_ == 3 && linkedGame) {
        takeHumanOutOfGame(nullptr, person);
        sendGameInfoAll();
    }
    return true;
}

// Brings in the host first, then waiting remote clients, then bots set aside earlier. With takeIn
// set, a client that lacks the race's lake comes in at the cost of the race setup. The result
// tells whether anybody moved.
bool GameServer::moveWaitingPlayersIn(int takeIn, int announce) {
    bool changed = false;
    GameClientInfo* host = getHostPlayer();
    if (host && !host->inGame && makeRoom()) {
        host->inGame = 1;
        changed = true;
    }
    for (GameClientInfo* c : remoteClients(1)) {
        if (c->compatibleLakes < requiredLakes()) continue;
        bool lacksLake = false;
        if (raceRecord_) {
            double version = 0.0;
            // The version counts as the same within 0.001, since the values are floating point:
            // 1.2 against 1.2005 matches, 1.2 against 1.21 does not.
            lacksLake = !c->findLake(raceRecord_->lakeDisplayName, &version) ||
                        std::fabs(version - raceRecord_->lakeVersion) > 0.001;
        }
        // Tested before makeRoom, so that no bot is removed for a client who stays out anyway.
        if (lacksLake && !takeIn) continue;
        if (!makeRoom()) break;
        c->inGame = 1;
        changed = true;
        if (lacksLake) {
            // The race setup names a lake this player lacks, so it is cleared once the player is
            // in.
            clearRaceSetup();
            char line[200];
            std::snprintf(line, sizeof line,
                          "Note: lake was changed, not available for %s. Player lake count: %d.",
                          c->displayName(), c->compatibleLakes);
            debug_log_line(line);
        } else if (announce) {
            postNotice(std::string(c->displayName()) + " " + get_text(1370));
        }
    }
    if (autoBotsEnabled && !setAsideBots_.empty() && isInLobby()) {
        // Counted once and then used up by the loop: a limit of 10 with 8 in the game restores at
        // most 2 bots. A zero or negative count restores none.
        int32_t free = host_max_players() - listPlayersInGame(nullptr);
        while (free-- > 0 && !setAsideBots_.empty()) {
            // makeRoom appends at the back, so taking from the front restores the bot that has
            // been out longest.
            std::unique_ptr<GameClientInfo> bot = std::move(setAsideBots_.front());
            setAsideBots_.erase(setAsideBots_.begin());
            bot->inGame = 1;
            char text[200];
            // The name must be read before the entry is moved into the list below, as the local
            // pointer is null after that.
            std::snprintf(text, sizeof text, "Bot (%s) was automatically restored to the game.",
                          bot->displayName());
            localEntries_.push_back(std::move(bot));
            notifyAdmins(text, true, nullptr);
            changed = true;
        }
    }
    if (changed) {
        markLobbyChanged();
    } else if (announce) {
        postNotice(get_text(1371));
    }
    return changed;
}

bool GameServer::enforceMaxPlayers() {
    bool changed = false;
    const int32_t limit = host_max_players();
    while (listPlayersInGame(nullptr) > limit) {
        // The list is fetched anew in each pass because the previous pass took somebody out. The
        // lowest key stands last and goes first; a bot is retired, while other players keep their
        // entry and only lose their place in the game.
        std::vector<GameClientInfo*> players = recipients(2);
        std::stable_sort(players.begin(), players.end(), sort_by_key_desc);
        GameClientInfo* last = players.back();
        changed = true;
        if (last->kind == CLIENT_KIND_BOT) {
            retireLocalPlayer(last);
        } else {
            last->inGame = 0;
        }
    }
    if (changed) {
        markLobbyChanged();
        refreshLobby(0);
    }
    return changed;
}

void GameServer::takeHumanOutOfGame(GameClientInfo* client, human* person) {
    if (!person || !linkedGame) return;
    Player* p = linkedGame->findPlayerByHuman(person);
    // Somebody already gone is skipped, so the others do not get a second notice for the same
    // departure.
    if (!p || p->gone) return;
    sendClosedLakeExcept(g_humanList ? g_humanList->indexOf(person) : -1, client);
    // The seat is saved while the player is still in the game; removeHuman must come after it.
    saveSeat(client, person);
    linkedGame->removeHuman(person, true);
}

void GameServer::removeLeftPlayers() {
    if (linkedLake && g_humanList)
        for (const std::string& name : leftWhileLoading_)
            takeHumanOutOfGame(nullptr, g_humanList->findByName(name.c_str()));
    // Cleared even when no lake is linked, so that old names do not take people out of a later
    // competition.
    leftWhileLoading_.clear();
}

// Counts the lakes that the players have and, if out is given, appends them to it without clearing
// it first. The list's head and tail are markers without a lake of their own, so the walk runs
// between them.
int32_t GameServer::listCommonLakes(List* lakes, std::vector<LakeListEntry*>* out) {
    int32_t n = 0;
    if (!lakes) return 0;
    for (ListNode* node = lakes->head->next; node != lakes->tail; node = node->next) {
        auto* e = static_cast<LakeListEntry*>(node->item);
        if (!e || !playersHaveLake(e)) continue;
        if (out) out->push_back(e);
        ++n;
    }
    return n;
}

namespace {

// Lower case, with the umlauts of a and o as the plain letters when asked
// (game character set: the Latin-1 values).
std::string folded(const char* text, bool plain) {
    std::string out;
    for (const char* c = text; c && *c; ++c) {
        // tolower is undefined for negative values, which Latin-1 letters would be where char is
        // signed.
        unsigned char ch = static_cast<unsigned char>(*c);
        if (plain && (ch == 0xE4 || ch == 0xC4)) ch = 'a';
        if (plain && (ch == 0xF6 || ch == 0xD6)) ch = 'o';
        out += static_cast<char>(std::tolower(ch));
    }
    return out;
}

} // namespace

// Searches from strict to loose: start of the name, then anywhere in it, then anywhere with
// umlauts made plain. For "Pääjärvi", "pää" matches in the first pass and "jarvi" only in the
// third. A later lake that starts with the text wins over an earlier one that merely contains it.
// Empty text gives the first common lake.
LakeListEntry* GameServer::findCommonLake(List* lakes, const char* text) {
    std::vector<LakeListEntry*> common;
    listCommonLakes(lakes, &common);
    const std::string wanted = folded(text, false), plain = folded(text, true);
    for (LakeListEntry* e : common)
        if (folded(e->displayName, false).rfind(wanted, 0) == 0) return e;
    for (LakeListEntry* e : common)
        if (folded(e->displayName, false).find(wanted) != std::string::npos) return e;
    for (LakeListEntry* e : common)
        if (folded(e->displayName, true).find(plain) != std::string::npos) return e;
    return nullptr;
}

void GameServer::applyAugerChoices() {
    if (!g_humanList) return;
    for (GameClientInfo* c : recipients(2))
        if (c->kind != CLIENT_KIND_BOT)
            if (human* h = g_humanList->findByName(c->name)) h->select_drill(c->augerChoice, true);
}

void GameServer::setHostAugerChoice(int32_t choice) {
    if (GameClientInfo* host = getHostPlayer()) host->augerChoice = choice;
}

void GameServer::sendTextList(GameClientInfo* client) {
    if (!client) {
        debug_log_line("GameServer: Can't send reply, no client");
        return;
    }
    StringList list;
    for (const std::vector<std::string>& record : textList)
        for (size_t k : {0u, 2u, 1u, 3u})
            list.append(k < record.size() ? record[k].c_str() : "");
    std::vector<uint8_t> block(static_cast<size_t>(list.serializedSize()));
    list.serialize(block.data());
    sendPayload(client, text_list_write(block.data(), block.size()), false, false);
}
