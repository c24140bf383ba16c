#pragma once
// What the network menus ask the web services through the waiting screen:
// the public host list (kept as rows of the internet or of the local
// network), the service locator when the list's address is not yet known,
// the minimum client version the host's listing questions set, a host's
// player page, and the additional game data files a host announces, each
// checked against its announced SHA-1 before it is stored.

#include <cstdint>
#include <string>
#include <vector>

class AdditionalGameDataFile;
class HttpClient;
class NetworkGameInfo;
struct ServiceAddresses;

// The last fetched host list (rows owned) and the service's information
// message in the player's language (empty when none).
extern std::vector<NetworkGameInfo*> g_fetchedHostList;
extern std::string g_hostListInfo;

void fetched_host_list_clear();

// The list request's form by the service's protocol number: 1 "mode",
// "tunn", "slsn", "print"; 0 "operation" = "list" and "ver"; any other
// number leaves the parameters as they are.
void host_list_form(HttpClient* client, int32_t protocol);
// The locator's form: POST with "operation" = "host".
void locator_request_prepare(HttpClient* client);
// Reads a locator reply into the host list's address and protocol: all of
// host (a plain host name or dotted address), port (1..65535), page and
// protocol (0 or 1) must be there, else nothing is stored and 0 returned.
int locator_reply_store(const char* reply, int32_t length, ServiceAddresses* addresses);

// The list reply read in steps of about budgetMs each, so that a long list
// does not hold up a frame: call again with the same reply while it gives
// HOST_LIST_READ_MORE. The outcome is host_list_reply_read's.
enum HostListRead : int32_t {
    HOST_LIST_READ_FAILED = 0,
    HOST_LIST_READ_OK = 1,
    HOST_LIST_READ_MORE = 2,
};
int32_t host_list_reply_step(const char* reply, int32_t length, bool joinLocal, int language,
                             std::string* errorText, uint32_t budgetMs);
// Forgets a reading in progress (a new request starts afresh).
void host_list_reply_abandon();

// Reads a list reply (null: none came) into g_fetchedHostList and
// g_hostListInfo, keeping the local-network rows when joinLocal, else the
// internet rows. True on a "status=ok" line; otherwise *errorText gets the
// service's error text in the language (empty when it sent none).
bool host_list_reply_read(const char* reply, int32_t length, bool joinLocal, int language,
                          std::string* errorText);

enum HostPlayerPage : int32_t {
    HOST_PAGE_READ = 1,
    HOST_PAGE_NO_REPLY = 0, // the host could not be reached
    HOST_PAGE_EMPTY = -1,   // the host keeps its players to itself (a password)
};
// A host's player page into the row's player texts: each body line gives
// the text after its first "] " (Latin-1), or an empty text without one.
int32_t host_player_page_read(NetworkGameInfo* row, const char* reply, int32_t length);

// The host's minimum client version after a listing question: with the
// box ticked an empty or lower minimum becomes floor; unticked, a minimum
// of floor or higher is cleared.
std::string listing_min_version(const char* current, bool newVersionOnly, const char* floor);

// ---- additional game data

// The largest additional data file taken.
constexpr int64_t ADDITIONAL_DATA_LIMIT = 16 * 1024 * 1024;

// Where an entry is fetched from: an address not beginning with "http:" is
// a name under the records service's AdditionalGameData folder.
std::string additional_data_address(const AdditionalGameDataFile& entry, const char* recordsHost);
// A bare file name: no folder part, no "..", none of the characters a
// path or a device name needs, at most 100 characters.
bool additional_data_name_bare(const char* name);
// A name of a file inside the installation, as the loaders ask for it:
// folders allowed, but no absolute path, drive, ".." or control byte.
bool additional_data_name_inside(const char* name);

enum AdditionalDataResult : int32_t {
    ADDITIONAL_DATA_STORED = 0,
    ADDITIONAL_DATA_BAD_REPLY = 1,    // no "200" status line or no body
    ADDITIONAL_DATA_TOO_LARGE = 2,    // over the limit
    ADDITIONAL_DATA_WRONG_LENGTH = 3, // the body is not as long as the header says
    ADDITIONAL_DATA_WRONG_SHA1 = 4,   // not the announced file
    ADDITIONAL_DATA_BAD_NAME = 5,     // not a bare file name
    ADDITIONAL_DATA_WRITE_FAILED = 6,
};
// Checks a download reply for the entry and only then stores the body at
// the entry's local path (one atomic save, so a stale copy is replaced
// whole). Nothing is written, and no earlier temporary file is left, when
// any check fails.
int32_t additional_data_store(const AdditionalGameDataFile& entry, const char* reply,
                              int32_t length);
