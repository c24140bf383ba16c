#pragma once
// The results of a finished competition as plain values, and what is made
// of them: the Finnish results text of the play log and the day's result
// logs ("resultlogs" of the static folder, one .txt and one .json file per
// day), their pruning and the PIN holders' query.
//
// The day files are kept in Latin-1, as the game has always written them;
// the web server converts a query's answer to UTF-8. The JSON file is
// rewritten whole through the atomic save for every competition, so a crash
// never leaves it without its closing "]}".

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t RESULT_LOG_SPECIES = 32;
// A JSON day file above this size takes no more competitions.
constexpr int64_t RESULT_LOG_JSON_LIMIT = 16 * 1024 * 1024;
// Day files above this size are not read by a query.
constexpr int64_t RESULT_LOG_READ_LIMIT = 32 * 1024 * 1024;
constexpr int32_t RESULT_TEXT_SIZE = 60000;
// The most day-file bytes one query reads.
constexpr int64_t RESULT_LOG_QUERY_BUDGET = 64 * 1024 * 1024;

struct ResultCatch {
    int32_t count = 0, total = 0, heaviest = 0; // grams
};

struct ResultParticipant {
    std::string name, team, nation; // game set
    int32_t result = 0;
    bool disqualified = false;
    bool holdsBiggest = false;
    int32_t biggestSpecies = 0;
    bool local = false;
    bool computer = false;
    ResultCatch bag[RESULT_LOG_SPECIES + 1]; // species 1..32
};

struct ResultCompetition {
    bool host = true; // "[LAN SERVER Competition]", else the client's
    std::string lake; // empty: no lake
    int32_t gameDay = 1, gameMonth = 0;
    double startHour = 9.0;
    int32_t lengthSeconds = 0;
    int32_t gameType = 0;
    std::string gameTypeName;                    // English
    std::vector<ResultParticipant> participants; // in result order
    // Finnish species names, index 1..32 (game set).
    std::vector<std::string> speciesNames;
};

struct ResultLogTime {
    int32_t day = 1, month = 1, year = 2000, hour = 0, minute = 0;
};

// The participant's label: the name, " [COMPUTER]" for computer fishermen.
std::string result_participant_label(const ResultParticipant& p);

// The results text (game set): placings, the own and the others' catches,
// the biggest fish.
std::string results_text_build(const ResultCompetition& c);

// Appends one competition to the day's text and JSON files of the end time.
void resultlog_write_txt(const ResultCompetition& c, const ResultLogTime& end);
void resultlog_write_json(const ResultCompetition& c, const ResultLogTime& end);
// Keeps the newest `days` files of each kind (days of 1 or more).
void resultlog_prune(int32_t days);
// The larger of the numbers of .txt and .json day files.
int32_t resultlog_count_days();
// The day files of a kind, in date order.
std::vector<std::string> resultlog_list_files(bool json);

// What a day file gives for a query.
struct ResultExtract {
    std::string text;
    int32_t returned = 0, inFile = 0;
};
// The last `count` competitions of the file, or (with a begin time) those
// that ended after it.
bool resultlog_extract(const std::string& path, bool json, int32_t count,
                       const ResultLogTime* since, ResultExtract* out);
bool resultlog_extract_bytes(const std::string& bytes, bool json, int32_t count,
                             const ResultLogTime* since, ResultExtract* out);

enum ResultLogQueryError : int32_t {
    RESULT_QUERY_OK = 0,
    RESULT_QUERY_DISABLED = 1,
    RESULT_QUERY_BAD_TIME = 2,
    RESULT_QUERY_WRONG_PIN = 3,
};
// Reads "DDMMYYYY;HH:MM"; false unless all five numbers are there.
bool resultlog_read_time(const char* text, ResultLogTime* out);
// The PIN holders' query (Latin-1 text, CR bytes removed). The PIN is
// compared in constant time; count is 1..100; an empty since means none.
std::string resultlog_query(const char* pin, bool json, int32_t count, const char* since,
                            int32_t* error);
