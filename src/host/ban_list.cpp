/*
 * Keeps address entries with countdowns and turns the list into ban.dat text and back. The Timer
 * gets a pointer to an entry's own minutesLeft, so each entry lives behind a unique_ptr, cannot be
 * copied and takes its timer off before it dies. A long time runs in steps; the two expiry calls
 * start the next step, so they have to be called regularly. Loading replaces the whole list.
 */
#include "host/ban_list.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/atomic_file.h"
#include "core/text_utils.h"
#include "net/net_constants.h"
#include "platform/text_file.h"

namespace {

// Copies text cut to the field; names and teams reach ban.dat and the logs,
// so bytes below 0x20 and 0x7F are left out of every field.
void copy_clean(char* out, size_t size, const char* text) {
    size_t used = 0;
    // The test keeps one byte for the end zero: a field of 20 takes 19 characters. Skipped bytes
    // use up no room, and a null text gives an empty field.
    for (const char* p = text ? text : ""; *p && used + 1 < size; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x20 || c == 0x7F) continue;
        out[used++] = static_cast<char>(c);
    }
    out[used] = 0;
}

bool has_three_dots(const char* address) {
    return std::count(address, address + std::strlen(address), '.') == 3;
}

// One countdown step: at most an hour, the minutes left running down.
TimerHandle start_countdown(Timer* timer, int32_t* minutes) {
    if (!timer || *minutes <= 0) return 0;
    const int32_t step = std::min(*minutes, 60);
    // The timer runs minutes from their present value to the end of this step. 150 minutes go 150
    // to 90, 90 to 30 and 30 to 0, the last in 1800000 ms. The cap of 60 also keeps step * 60000
    // inside an int.
    return timer->add(*minutes, *minutes - step, step * 60000, minutes, TIMER_KEEP);
}

// The Minutes value of an entry with a countdown: the minutes left plus 1,
// a ban for ever (the most minutes there are) staying the most there are.
int32_t saved_minutes(int32_t minutesLeft) {
    return minutesLeft < INT32_MAX ? minutesLeft + 1 : INT32_MAX;
}

// A Minutes value as written: decimal, beyond the int range the nearest
// end of it. The most negative value is what an older host saved for a
// ban for ever (its plus 1 wrapped round), so it is read back as one.
int32_t read_minutes(const char* value) {
    // A value without digits reads as 0, which starts no countdown.
    const long long v = std::strtoll(value, nullptr, 10);
    if (v == INT32_MIN) return INT32_MAX;
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

} // namespace

BanEntry::BanEntry(const char* address_, int32_t minutes, const char* name_, const char* account_,
                   uint32_t machineId_, Timer* timer_)
    : machineId(machineId_), timer(timer_) {
    copy_clean(address, sizeof address, address_);
    copy_clean(name, sizeof name, name_);
    copy_clean(account, sizeof account, account_);
    // The test sees the address already cut to its field. When it fails, minutesLeft and countdown
    // both stay 0, the mark of an entry without a countdown.
    if (has_three_dots(address) && minutes > 0) {
        minutesLeft = minutes;
        countdown = start_countdown(timer, &minutesLeft);
    }
}

// The timer must go first, since it holds a pointer into this object.
BanEntry::~BanEntry() {
    stopCountdown();
}

bool BanEntry::countdownRuns() {
    return countdown && timer && !timer->isFinished(countdown);
}

// Does nothing while a step is running or when no minutes are left. In the second case the
// finished handle is kept, which is how expireMutes tells an entry that ran out from one that
// never had a countdown.
void BanEntry::rearm() {
    if (countdownRuns() || minutesLeft <= 0) return;
    if (countdown && timer) timer->remove(countdown);
    countdown = start_countdown(timer, &minutesLeft);
}

void BanEntry::stopCountdown() {
    if (countdown && timer) timer->remove(countdown);
    countdown = 0;
    // Without minutes left nothing re-arms it: the entry lasts until removed.
    minutesLeft = 0;
}

// Any one of the three tests is enough. A null address or account skips its test, and an empty
// account or a machine id of 0 never matches, so players lacking them are not taken for each
// other.
bool BanEntry::matches(const char* address_, const char* account_, uint32_t machineId_,
                       bool byMachine) const {
    if (address_ && std::strcmp(address, address_) == 0) return true;
    if (byMachine && machineId_ != 0 && machineId_ == machineId) return true;
    return account_ && account_[0] && std::strcmp(account, account_) == 0;
}

// Gives the earliest added match. The list keeps ownership, so the pointer is good only until that
// entry is removed.
BanEntry* BanList::find(const char* address, const char* account, uint32_t machineId,
                        bool byMachine) const {
    for (const auto& e : entries)
        if (e->matches(address, account, machineId, byMachine)) return e.get();
    return nullptr;
}

// Duplicates are not looked for. The returned pointer survives later additions, because a growing
// vector moves the unique_ptrs and not the entries.
BanEntry* BanList::add(const char* address, int32_t minutes, const char* name, const char* account,
                       uint32_t machineId, Timer* timer) {
    entries.push_back(
        std::make_unique<BanEntry>(address, minutes, name, account, machineId, timer));
    return entries.back().get();
}

int32_t BanList::removeMatching(const char* address, const char* account, uint32_t machineId,
                                bool byMachine) {
    const size_t before = entries.size();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const std::unique_ptr<BanEntry>& e) {
                                     return e->matches(address, account, machineId, byMachine);
                                 }),
                  entries.end());
    return static_cast<int32_t>(before - entries.size());
}

bool BanList::expireOneBan() {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        (*it)->rearm();
        // Asked after the re-arm, so a ban that has only finished one step of several counts as
        // running. An entry that never had a countdown is removed here.
        if ((*it)->countdownRuns()) continue;
        entries.erase(it);
        // The erase has made the iterator invalid, so the walk ends. Entries further on wait for
        // the next call; to remove all that have run out, call until it gives false.
        return true;
    }
    return false;
}

bool BanList::expireMutes() {
    bool any = false;
    for (auto it = entries.begin(); it != entries.end();) {
        (*it)->rearm();
        // After the re-arm a handle that is set but not running means that no minutes were left. A
        // handle of 0 means no countdown, and that entry stays.
        if ((*it)->countdown && !(*it)->countdownRuns()) {
            it = entries.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    return any;
}

std::string BanList::fileText() const {
    std::string out = std::string(BAN_FILE_TITLE) + "\n\n";
    char line[128];
    for (const auto& e : entries) {
        // The extra minute keeps an entry in its last minute from being saved as 0, which would be
        // read back as having no countdown.
        const int32_t minutes = e->countdown ? saved_minutes(e->minutesLeft) : 0;
        out += std::string("Name = ") + e->name + "\n";
        out += std::string("Address = ") + e->address + "\n";
        std::snprintf(line, sizeof line, "Minutes = %d\nid1 = %u\n", minutes,
                      e->machineId ^ NET_BAN_FILE_MASK);
        out += line;
        out += std::string("id2 = ") + e->account + "\n\n";
    }
    return out;
}

// Name opens an entry and id2 closes it; the parts between may come in any order. The seen flags
// tell which parts belong to the open entry.
void BanList::readFileText(const std::string& text, Timer* timer) {
    entries.clear();
    std::string name, address, account;
    int32_t minutes = 0;
    uint32_t machineId = 0;
    bool seenName = false, seenAddress = false, seenMinutes = false, seenId1 = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        // Longer lines are cut to 499 characters, which with the end zero fill the 500-byte
        // buffers.
        std::string raw = text.substr(at, std::min<size_t>(end - at, 499));
        at = end + 1;
        char line[500], key[500], value[500];
        std::snprintf(line, sizeof line, "%s", raw.c_str());
        if (!text_split_key_value(line, key, value, 499, '=')) continue;
        if (strcasecmp(key, "Name") == 0) {
            name = value;
            seenName = true;
            // Parts of an entry that never reached its id2 must not pass into this one.
            seenAddress = seenMinutes = seenId1 = false;
        } else if (strcasecmp(key, "Address") == 0) {
            address = value;
            seenAddress = true;
        } else if (strcasecmp(key, "Minutes") == 0) {
            minutes = read_minutes(value);
            seenMinutes = true;
        } else if (strcasecmp(key, "id1") == 0) {
            char* stop = nullptr;
            const unsigned long v = std::strtoul(value, &stop, 10);
            // The whole value must be a number. The minus is refused separately because strtoul
            // accepts "-1" and wraps it to a huge value.
            if (stop != value && *stop == 0 && value[0] != '-') {
                // The same XOR that fileText applied, which gives back the plain id.
                machineId = static_cast<uint32_t>(v) ^ NET_BAN_FILE_MASK;
                seenId1 = true;
            }
        } else if (strcasecmp(key, "id2") == 0) {
            account = value;
            if (seenName && seenAddress && seenMinutes && seenId1)
                add(address.c_str(), minutes, name.c_str(), account.c_str(), machineId, timer);
            // Without this a second id2 line would add the same entry again.
            seenName = seenAddress = seenMinutes = seenId1 = false;
        }
    }
}

int BanList::save(const std::string& path) const {
    const std::string text = fileText();
    return atomic_write_file(path.c_str(), text.data(), text.size());
}

bool BanList::load(const std::string& path, Timer* timer) {
    // Cleared before the file is opened, so a failed load leaves an empty list and not the old
    // one.
    entries.clear();
    FILE* f = platform::binary_file_open(path.c_str(), "rb");
    if (!f) return false;
    std::string text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        text.append(buffer, got);
        // Checked after each block, so at most one block beyond the limit is held in memory.
        if (static_cast<int64_t>(text.size()) > BAN_FILE_MAX_BYTES) {
            std::fclose(f);
            return false;
        }
    }
    std::fclose(f);
    // Files with CRLF line ends would otherwise carry a carriage return into the values.
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    readFileText(text, timer);
    return true;
}
