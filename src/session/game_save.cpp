// The end-of-game save of the catches into the records, on a worker task
// that the results screens poll; the host's daily records beside it.

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "career/player_label.h"
#include "career/profiles/campaign_player.h"
#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/program_hooks.h"
#include "core/program_state.h"
#include "core/thread_task.h"
#include "people/human.h"
#include "people/network_relay.h"
#include "people/pussi.h"
#include "records/records.h"
#include "session/game.h"
#include "session/records_source.h"

namespace {

constexpr int32_t SAVE_FAILED = -1;

void sleep_ms(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// The bag's consistency check, with the reason in the log when it fails.
bool bag_passes(Player* p, const char* save) {
    pussi* bag = p->catchBag();
    if (!bag || bag->is_consistent()) return true;
    char line[300];
    std::snprintf(line, sizeof line, "%s: catch bag of %s failed its consistency check", save,
                  p->name());
    debug_log_line(line);
    return false;
}

// One participant's results as the records take them.
struct ParticipantResults {
    RaceResultsSource source;
    uint8_t noCompetition = 0;
    std::string label; // the daily records' name; empty: the participant's own
};

// What the save takes of the game, copied on the game's own thread when the
// save starts. Under the menus of a network game the game, its lake, the
// standings and the bags go on changing while the save's thread writes, so
// that thread never reads them.
struct ResultsCopy {
    std::vector<ParticipantResults> own; // this machine's participants
    std::vector<ParticipantResults> daily;
    int32_t profileId = 0;
    bool recordsDisabled = false;
    bool ownBagFailed = false;
    bool dailyBagFailed = false;
};

void copy_own_results(Game* game, ResultsCopy* out) {
    out->profileId = g_currentCampaignPlayer ? g_currentCampaignPlayer->id : 0;
    out->recordsDisabled = game->recordsDisabled != 0;
    if (!active_records() || out->recordsDisabled) return;
    for (ListNode* n = game->standings.head->next; n != game->standings.tail; n = n->next) {
        Player* p = static_cast<Player*>(n->item);
        // A failing bag is left out; the others are still saved.
        if (!bag_passes(p, "Records save")) {
            out->ownBagFailed = true;
            continue;
        }
        human* h = p->person;
        if (!h || h->controlKind == HUMAN_CONTROL_COMPUTER ||
            h->controlKind == HUMAN_CONTROL_REMOTE)
            continue;
        ParticipantResults r;
        r.noCompetition = p->counts() ? 0 : 1;
        if (records_race_source(game, game->boundLake, p->catchBag(), h, &r.source))
            out->own.push_back(std::move(r));
    }
}

void copy_daily_results(Game* game, ResultsCopy* out) {
    if (!relay_host()) return;
    for (ListNode* n = game->standings.head->next; n != game->standings.tail; n = n->next) {
        Player* p = static_cast<Player*>(n->item);
        if (!bag_passes(p, "Daily records save")) {
            out->dailyBagFailed = true;
            continue;
        }
        human* h = p->person;
        if (!p->counts() || !h || h->controlKind == HUMAN_CONTROL_COMPUTER) continue;
        char label[256];
        format_player_label(label, sizeof label, p->name(), p->teamName(), p->extraLabel());
        ParticipantResults r;
        r.noCompetition = 1;
        r.label = label;
        if (records_race_source(game, game->boundLake, p->catchBag(), h, &r.source))
            out->daily.push_back(std::move(r));
    }
}

// A bag that failed its check ends the program once the others are saved.
int save_outcome(bool written, bool bagFailed) {
    if (bagFailed) {
        g_quitNow = 1;
        return SAVE_FAILED;
    }
    return written ? 0 : SAVE_FAILED;
}

int store_own_results(const ResultsCopy& copy, int32_t removeKey, int32_t storeKey) {
    Records* target = active_records();
    if (!target) return 0;
    if (removeKey) target->removeEntriesByKey(removeKey);
    if (copy.recordsDisabled) return 0;
    for (const ParticipantResults& r : copy.own)
        target->addRaceResults(r.source, copy.profileId, r.noCompetition, storeKey, nullptr);
    // The records keep only their best lists; a save that cannot be written
    // is a failed save.
    bool written = !target->modified || target->save(1) == 0;
    return save_outcome(written, copy.ownBagFailed);
}

int store_daily_results(const ResultsCopy& copy) {
    if (!relay_host()) return 0;
    relay_host()->rotateDailyRecords();
    Records* daily = relay_host()->dailyRecords;
    if (!daily) return 0;
    for (const ParticipantResults& r : copy.daily)
        daily->addRaceResults(r.source, 0, r.noCompetition, 0, r.label.c_str());
    bool written = true;
    if (daily->modified) {
        daily->sortFish();
        written = daily->save(0) == 0;
    }
    return save_outcome(written, copy.dailyBagFailed);
}

// Arguments: 0 the copy (the task's to free), 1 the key whose entries go
// first, 2 the key the new entries get.
int32_t game_save_results_task(ThreadTask* task) {
    std::unique_ptr<ResultsCopy> copy(reinterpret_cast<ResultsCopy*>(task->arg(0)));
    sleep_ms(50);
    int result = store_own_results(*copy, static_cast<int32_t>(task->arg(1)),
                                   static_cast<int32_t>(task->arg(2)));
    if (relay_host() && store_daily_results(*copy) != 0) result = SAVE_FAILED;
    return result;
}

} // namespace

int Game::saveResultsAsync(int32_t, int32_t removeKey, int32_t storeKey) {
    if (!saveTask) {
        if (relay_host()) relay_host()->saving = 1;
        auto copy = std::make_unique<ResultsCopy>();
        copy_own_results(this, copy.get());
        copy_daily_results(this, copy.get());
        saveTask = new ThreadTask(game_save_results_task);
        saveTask->args[0] = reinterpret_cast<intptr_t>(copy.get());
        saveTask->args[1] = removeKey;
        saveTask->args[2] = storeKey;
        if (saveTask->start() == 0)
            copy.release(); // the task's now
        else
            debug_log_line("Records save could not be started.");
        program_register_file_task(saveTask);
        return static_cast<int>(saveTask->progress.load());
    }
    sleep_ms(50);
    if (!saveTask->done) return static_cast<int>(saveTask->progress.load());
    if (relay_host()) relay_host()->saving = 0;
    int result = saveTask->result;
    // The finished task stays as the record of the outcome; later polls
    // answer the same.
    return result == 0 ? 100 : SAVE_FAILED;
}

int Game::storeCatchesInRecords(int32_t, int32_t removeKey, int32_t storeKey) {
    ResultsCopy copy;
    copy_own_results(this, &copy);
    return store_own_results(copy, removeKey, storeKey);
}

int Game::storeHostDailyRecords(int32_t) {
    ResultsCopy copy;
    copy_daily_results(this, &copy);
    return store_daily_results(copy);
}
