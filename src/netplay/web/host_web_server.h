#pragma once
// The host's web site on its game port: the info page, the daily records,
// the player list and info.json for anybody, and two private chat pages
// behind Basic authorization: the WEB-admin's (view 1) and the hosting
// player's (view 0). The private pages poll "refresh.html" for new chat
// lines and a changed info table.
//
// The server runs inside the host's update (GameServer::receive hands it
// every web request); it keeps the chat of both views and the open pages'
// sessions. Result-log queries read files, so they run on a worker and
// their replies go out from a later update.
//
// Beyond what browsers of the old pages needed: every value is encoded for
// the page, a POST must carry its page's session id (and come from this
// host's own pages when the browser names an origin), the poll needs the
// view's credentials, session ids come from the system's random bytes,
// five wrong result-log PINs block an address for five minutes, and wrong
// web logins are limited per address and over all addresses.

#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/chat_line.h"
#include "host/host_secret.h"

class GameServer;
class NetMessage;
struct WebRequest;

constexpr int32_t WEB_VIEW_HOST = 0;
constexpr int32_t WEB_VIEW_ADMIN = 1;
constexpr size_t WEB_CHAT_LINES = 30;
constexpr uint32_t WEB_SESSION_IDLE_MS = 60000;
// Session ids are 0 .. WEB_SESSION_ID_LIMIT - 1.
constexpr int32_t WEB_SESSION_ID_LIMIT = 134217727;
constexpr uint32_t WEB_ADMIN_LISTED_MS = 120000;
constexpr size_t WEB_CHAT_BUFFER = 1048576;
constexpr size_t WEB_CHAT_LINE_LIMIT = 2016;
constexpr size_t WEB_PIN_LENGTH = 31;
constexpr uint32_t WEB_PIN_BLOCK_MS = 5 * 60 * 1000;
// Web logins (the admin and host pages' credentials): five wrong ones from
// an address block it for five minutes; twenty wrong ones within a minute
// from all addresses together guard the logins for five minutes, in which
// an address that has guessed wrong before is refused unchecked and any
// other is blocked at its first wrong guess. An address that has not
// guessed wrong is always checked, so the right password still opens.
constexpr int32_t WEB_LOGIN_GUESS_LIMIT = 5;
constexpr uint32_t WEB_LOGIN_BLOCK_MS = 5 * 60 * 1000;
constexpr size_t WEB_LOGIN_ALL_LIMIT = 20;
constexpr uint32_t WEB_LOGIN_ALL_MS = 60 * 1000;
// Result-log queries running at once; more are told to try again.
constexpr size_t WEB_QUERIES_AT_ONCE = 4;

enum WebRoute : int32_t {
    WEB_ROUTE_REDIRECT = 0,
    WEB_ROUTE_INDEX = 1,
    WEB_ROUTE_ADMIN = 2,
    WEB_ROUTE_PLAYERS = 3,
    WEB_ROUTE_REFRESH = 4,
    WEB_ROUTE_RESULTS = 5,
    WEB_ROUTE_INFO_JSON = 6,
    WEB_ROUTE_RECORDS = 7,
    WEB_ROUTE_RECORDS_ADMIN = 8,
};
// The route of a target: the first of the pages' names found in it, in any
// letter case.
int32_t web_route_of(const std::string& target);

struct WebSession {
    int32_t view = WEB_VIEW_ADMIN;
    int32_t id = 0;
    uint32_t lastAccess = 0;
    int32_t linesSeen = 0;
    int32_t infoVersionSeen = 0;
};

class HostWebServer {
public:
    explicit HostWebServer(GameServer* owner);
    ~HostWebServer();
    HostWebServer(const HostWebServer&) = delete;
    HostWebServer& operator=(const HostWebServer&) = delete;

    // The reply to a received request (the caller sends it to the
    // message's client id and frees the message), or null when the reply
    // comes later from takeFinishedReplies or the message is no request.
    NetMessage* handleRequest(NetMessage* received);
    // Replies of result-log queries that have finished, with the connection
    // each goes to.
    void takeFinishedReplies(std::vector<std::pair<int32_t, NetMessage*>>* out);
    bool queriesRunning() const { return !queries_.empty(); }

    // A copy of the line, encoded for the page, into view 0 or 1.
    void addChatLine(const ChatLine& line, int32_t view);
    WebSession* newSession(int32_t view);
    void dropIdleSessions();
    // The last `limit` lines of the view (-1 all) as the chat box's markup.
    std::string chatHtml(int32_t view, int32_t limit) const;
    const std::vector<WebSession>& sessions() const { return sessions_; }
    int32_t lineCount(int32_t view) const { return lineCounts_[view ? 1 : 0]; }
    const std::deque<ChatLine>& chatLines(int32_t view) const { return views_[view ? 1 : 0]; }

    // Pages and documents (replies framed for sending).
    NetMessage* infoPage();
    NetMessage* passwordPage();
    NetMessage* adminPage();
    NetMessage* hostPage();
    NetMessage* recordsPage(bool backToAdmin);
    NetMessage* playersPage();
    NetMessage* refreshReply(int32_t sessionId, int32_t view);
    NetMessage* infoJsonReply(bool passwordProtected);

    // Texts the pages share (game set; the pages convert them to Latin-1).
    std::string infoTableRows();
    std::string infoJson();
    std::string dailyRecordsTable(int32_t slot);
    std::string timerText(const char* defaultText);
    // Players in the game, the limit less the bots, and the waiting ones.
    void playerCounts(int32_t* players, int32_t* maximum, int32_t* waiting);

    uint8_t adminSeen = 0;
    uint32_t adminSeenTime = 0;

private:
    struct Query {
        int32_t connectionId = 0;
        bool json = true;
        std::future<std::pair<std::string, int32_t>> result;
    };
    // The view the request's credentials open: WEB_VIEW_ADMIN, WEB_VIEW_HOST
    // or -1.
    int32_t viewOf(const WebRequest& request) const;
    // viewOf under the login limits; *blocked is set when the address may
    // not try now (answered 429 then).
    int32_t loginView(const WebRequest& request, int32_t connectionId, bool* blocked);
    NetMessage* adminRoute(const WebRequest& request, int32_t connectionId);
    NetMessage* resultsRoute(const WebRequest& request, int32_t connectionId);
    // A POST from the view's own page: its session id and, when the browser
    // names one, an origin of this host.
    bool postAllowed(const WebRequest& request, int32_t view, std::string* text);
    NetMessage* chatPage(int32_t view);
    std::string pageFooter() const;
    std::string address(int32_t connectionId) const;

    GameServer* owner_;
    std::deque<ChatLine> views_[2];
    int32_t lineCounts_[2] = {-1, -1};
    std::vector<WebSession> sessions_;
    std::vector<std::unique_ptr<Query>> queries_;
    GuessCounter pinGuesses_;
    std::vector<std::pair<std::string, uint32_t>> pinBlocks_; // address, blocked since
    GuessCounter loginGuesses_{WEB_LOGIN_GUESS_LIMIT};
    std::vector<std::pair<std::string, uint32_t>> loginBlocks_; // address, blocked since
    std::deque<uint32_t> wrongLogins_; // when each wrong login of the last minute came
    uint32_t loginsGuardedSince_ = 0;
    bool loginsGuarded_ = false;
};
