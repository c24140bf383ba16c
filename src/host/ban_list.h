#pragma once
// The host's address lists: the ban list, saved in ban.dat, which turns
// players away for a number of minutes, and the mute list, which keeps a
// muted player muted when he leaves and comes back. An entry counts its
// minutes down on the real-time Timer in steps of at most one hour.
//
// ban.dat, written whole (through the atomic save) on every change:
//   [Pro Vetrki 2 banned addresses]
//   <empty line>
//   then per entry: Name = %s / Address = %s / Minutes = %d / id1 = %u /
//   id2 = %s / <empty line>
// Minutes is the minutes left plus 1 while a countdown runs, else 0; id1 is
// the machine id XOR NET_BAN_FILE_MASK; id2 the account text.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/timer.h"

constexpr char BAN_FILE_TITLE[] = "[Pro Vetrki 2 banned addresses]";
// The largest ban.dat read; thousands of entries fit.
constexpr int64_t BAN_FILE_MAX_BYTES = 1 << 20;

class BanEntry {
public:
    // Texts cut to their fields (address 19, name 49, account 40); names lose
    // their control bytes. A countdown starts only for an address with three
    // dots and minutes above 0.
    BanEntry(const char* address, int32_t minutes, const char* name, const char* account,
             uint32_t machineId, Timer* timer = g_realTimer);
    ~BanEntry();
    BanEntry(const BanEntry&) = delete;
    BanEntry& operator=(const BanEntry&) = delete;

    // A new countdown from the minutes left when none runs and some are left.
    void rearm();
    // Ends the countdown and the minutes left.
    void stopCountdown();
    // The countdown names a timer that has not finished.
    bool countdownRuns();
    bool matches(const char* address, const char* account, uint32_t machineId,
                 bool byMachine) const;

    char address[20] = {};
    char name[50] = {};
    char account[41] = {};
    uint32_t machineId = 0;
    int32_t minutesLeft = 0;
    TimerHandle countdown = 0;
    Timer* timer = nullptr;
};

class BanList {
public:
    // byMachine: BanLevel 2, the machine id alone also matches.
    BanEntry* find(const char* address, const char* account, uint32_t machineId,
                   bool byMachine) const;
    BanEntry* add(const char* address, int32_t minutes, const char* name, const char* account,
                  uint32_t machineId, Timer* timer = g_realTimer);
    // Frees every matching entry; how many.
    int32_t removeMatching(const char* address, const char* account, uint32_t machineId,
                           bool byMachine);
    void clear() { entries.clear(); }
    // Ban expiry: re-arms the entries; the first one without a running
    // countdown is freed and the walk stops. True when one went.
    bool expireOneBan();
    // Mute expiry: entries whose countdown has finished go; entries that never
    // had one stay. True when any went.
    bool expireMutes();

    // ban.dat's text of the list.
    std::string fileText() const;
    // Reads ban.dat's text; entries lacking a part are dropped.
    void readFileText(const std::string& text, Timer* timer = g_realTimer);
    // 0 or -1 (the old file is kept then).
    int save(const std::string& path) const;
    // False when the file cannot be read (not a regular file, too large).
    bool load(const std::string& path, Timer* timer = g_realTimer);

    std::vector<std::unique_ptr<BanEntry>> entries;
};
