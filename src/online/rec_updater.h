#pragma once
// The host's reporter to the network records service: at the end of a
// network competition the host queues every logged-in participant, signs
// in with its own player's account (login_init) and sends one "rec" request
// per participant, whose reply brings the participant's improvements. The
// reports are plain records: the level above fills them from the profiles
// and catch bags and reads the improvements back. The participants' and
// the host's password values are secrets: nothing here logs them.

#include <cstdint>
#include <string>
#include <vector>

#include "online/account_requests.h"
#include "online/http_client.h"
#include "online/net_records_improvements.h"

enum RecUpdaterState : int32_t {
    REC_UPDATE_IDLE = 0,
    REC_UPDATE_LOGIN = 1,
    REC_UPDATE_LOGIN_CONNECTING = 2,
    REC_UPDATE_LOGIN_AWAITING = 3,
    REC_UPDATE_NEXT = 4,
    REC_UPDATE_REPORT = 5,
    REC_UPDATE_REPORT_CONNECTING = 6,
    REC_UPDATE_REPORT_AWAITING = 7,
    REC_UPDATE_DONE = 8,
    REC_UPDATE_LOGIN_FAILED = 9,
    REC_UPDATE_RETRY_WAIT = 10,
};

// A report's status: pending, reported, the connection failed, else the
// service's error code.
constexpr int32_t REC_REPORT_SENT = 0;
constexpr int32_t REC_REPORT_PENDING = 1;
constexpr int32_t REC_REPORT_NO_CONNECTION = 2;

constexpr int32_t REC_UPDATE_TRIES = 3;
constexpr uint32_t REC_UPDATE_RETRY_MS = 1000;

// One participant's report.
struct RecordReport {
    const void* owner = nullptr; // the participant's profile, for findImprovements
    bool missing = false;        // no profile or bag: the form goes out empty
    // The digests the player's client registered with: SHA-1 of the
    // account e-mail, and SHA-1 of the password piece and the player's
    // server value s, which stands in for the password (secret).
    std::string mail;
    std::string piece;
    // The hosting player itself: both digests are made from the host's
    // account as it is signed in when the report goes.
    bool hostPlayer = false;
    std::string name, team, nation;
    std::vector<std::vector<uint8_t>> fishRecords; // one per species caught, in order
    bool race = false;
    std::vector<uint8_t> raceRecord;
    NetRecordsImprovements improvements;
    int32_t status = REC_REPORT_PENDING;
};

// The facts of one fish record: the heaviest of its species in the bag.
struct RecordFishFacts {
    int32_t species = 0, weight = 0;
    int32_t lureCategory = 0, lureIndex = 0;
    int32_t attributes[4] = {}; // the catch entry's attributes 1..4
    int32_t temperature = 0, cloudiness = 0, precipitation = 0, windDirection = 0, windSpeed = 0;
    int32_t x = 0, y = 0, z = 0;
    int32_t count = 0, totalWeight = 0; // of the species in the bag
    uint32_t ageMs = 0;                 // the reference clock minus the catch's
    int32_t day = 1, monthIndex = 0;    // season month 0..7 (October..May)
    double hour = 0.0;                  // time of day in hours
};

// The facts of the race record.
struct RecordRaceFacts {
    int32_t minutes = 0, totalWeight = 0, count = 0, kind = 0;
    int32_t temperature = 0, cloudiness = 0, precipitation = 0, windDirection = 0, windSpeed = 0;
    int32_t gameType = 0;
    int32_t lengthMs = 0;
    int32_t day = 1, monthIndex = 0;
    double startHour = 0.0, endHour = 0.0;
};

// The fish record: 38 bytes and "dd.mm. hh:mm" (no terminator).
std::vector<uint8_t> record_fish_record(const RecordFishFacts& f);
// The race record: 21 bytes, the start and the end dates.
std::vector<uint8_t> record_race_record(const RecordRaceFacts& r);

class RecUpdater {
public:
    RecUpdater();
    // A request under way is finished (bounded by the exchange limit).
    ~RecUpdater();
    RecUpdater(const RecUpdater&) = delete;
    RecUpdater& operator=(const RecUpdater&) = delete;

    void queuePlayer(const RecordReport& report);
    // The queue filled: the host's account and the game's lake, then state 1.
    void start(const OnlineAccount& hostAccount, const std::string& lakeName,
               const std::string& lakeVersion);
    void step();
    bool hasPendingReports() const;
    const NetRecordsImprovements* findImprovements(const void* owner) const;
    void clearQueue();

    std::string statusText;
    HttpClient client;
    int32_t state = REC_UPDATE_IDLE;
    std::vector<RecordReport> queue;
    int32_t errorCode = 0;
    int32_t currentIndex = -1;
    int32_t retryState = REC_UPDATE_LOGIN_FAILED;
    int32_t retries = 0;
    uint32_t retryTime = 0;
    // The host's account; the replies' c, s and session come back into it
    // (the level above copies them into the host's profile).
    OnlineAccount host;
    std::string lakeName, lakeVersion;

private:
    bool compose();
    // Reads the reply into the report at the current index (none while
    // signing in); true on "status=ok".
    bool readReply(RecordReport* report);
    // False when the tries are used up.
    bool scheduleRetry(int32_t resume);
};

// What the player reads when its report failed: text 985 and the reason
// of the report's status; empty when the two make 200 characters or more.
std::string record_report_failure_notice(int32_t status);

// Reads a reply of the records service into improvements (may be null) and
// the host's account values; the error code (0 on success, 1 when the reply
// names none, 2 when there was no reply) and the service's text.
int32_t rec_reply_read(const std::string& reply, int language, OnlineAccount* host,
                       NetRecordsImprovements* improvements, std::string* errorText);
