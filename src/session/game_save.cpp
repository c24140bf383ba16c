// The end-of-game save of the catches into the records, on a worker task
// that the results screens poll; the host's daily records beside it.

#include <chrono>
#include <thread>

#include "career/profiles/campaign_player.h"
#include "career/player_label.h"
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

int32_t game_save_results_task(ThreadTask* task) {
    Game* game = reinterpret_cast<Game*>(task->arg(0));
    sleep_ms(50);
    int result = game->storeCatchesInRecords(static_cast<int32_t>(task->arg(1)),
                                             static_cast<int32_t>(task->arg(2)),
                                             static_cast<int32_t>(task->arg(3)));
    if (relay_host() && game->storeHostDailyRecords(static_cast<int32_t>(task->arg(1))) != 0)
        result = SAVE_FAILED;
    return result;
}

} // namespace

int Game::saveResultsAsync(int32_t flag, int32_t removeKey, int32_t storeKey) {
    if (!saveTask) {
        if (relay_host()) relay_host()->saving = 1;
        saveTask = new ThreadTask(game_save_results_task);
        saveTask->args[0] = reinterpret_cast<intptr_t>(this);
        saveTask->args[1] = flag;
        saveTask->args[2] = removeKey;
        saveTask->args[3] = storeKey;
        if (saveTask->start() != 0) debug_log_line("Records save could not be started.");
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
    Records* target = active_records();
    if (!target) return 0;
    if (removeKey) target->removeEntriesByKey(removeKey);
    int32_t profileId = g_currentCampaignPlayer ? g_currentCampaignPlayer->id : 0;
    if (recordsDisabled) return 0;
    bool failed = false;
    for (ListNode* n = standings.head->next; n != standings.tail; n = n->next) {
        Player* p = static_cast<Player*>(n->item);
        // A failing bag is left out; the others are still saved.
        if (!bag_passes(p, "Records save")) {
            failed = true;
            continue;
        }
        human* h = p->person;
        if (!h || h->controlKind == HUMAN_CONTROL_COMPUTER ||
            h->controlKind == HUMAN_CONTROL_REMOTE)
            continue;
        target->addRaceResults(this, boundLake, p->catchBag(), h, profileId, p->counts() ? 0 : 1,
                               storeKey, nullptr);
    }
    // The records keep only their best lists; a save that cannot be written
    // is a failed save.
    bool written = !target->modified || target->save(1) == 0;
    if (failed) {
        g_quitNow = 1;
        return SAVE_FAILED;
    }
    return written ? 0 : SAVE_FAILED;
}

int Game::storeHostDailyRecords(int32_t) {
    if (!relay_host()) return 0;
    relay_host()->rotateDailyRecords();
    Records* daily = relay_host()->dailyRecords;
    if (!daily) return 0;
    bool failed = false;
    for (ListNode* n = standings.head->next; n != standings.tail; n = n->next) {
        Player* p = static_cast<Player*>(n->item);
        char label[256];
        format_player_label(label, sizeof label, p->name(), p->teamName(), p->extraLabel());
        if (!bag_passes(p, "Daily records save")) {
            failed = true;
            continue;
        }
        human* h = p->person;
        if (!p->counts() || !h || h->controlKind == HUMAN_CONTROL_COMPUTER) continue;
        daily->addRaceResults(this, boundLake, p->catchBag(), h, 0, 1, 0, label);
    }
    bool written = true;
    if (daily->modified) {
        daily->sortFish();
        written = daily->save(0) == 0;
    }
    if (failed) {
        g_quitNow = 1;
        return SAVE_FAILED;
    }
    return written ? 0 : SAVE_FAILED;
}
