/*
 * Answers web requests that arrive on the host's game port. handleRequest parses a message, picks
 * a route from its target and returns a framed reply, or null when a result-log query goes to a
 * worker; takeFinishedReplies must then be called repeatedly to collect it. Private routes pass
 * loginView first, which applies the block lists and counters before viewOf compares passwords.
 * Chat lines are encoded on entry by addChatLine and joined into markup by chatHtml, while the
 * session list ties each POST to a page opened for the same view.
 */
#include "netplay/web/host_web_server.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/charset.h"
#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/settings.h"
#include "core/system.h"
#include "host/game_client_info.h"
#include "host/web/play_log_file.h"
#include "host/web/result_log.h"
#include "host/web/web_request.h"
#include "host/web/web_text.h"
#include "net/lan_server.h"
#include "net/net_message.h"
#include "netplay/game_server.h"
#include "platform/random_bytes.h"

namespace {

std::string lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

bool contains_any_case(const std::string& target, const char* part) {
    return lower(target).find(part) != std::string::npos;
}

// The decoded "user:password" of Basic credentials; empty when they do not decode.
std::string decode_credentials(const std::string& credentials) {
    // At most 316 base64 characters are accepted, which decode to at most 237 bytes (316 / 4 * 3),
    // so the length check has to come before the decode into this fixed buffer.
    char decoded[BASE64_DECODE_BUFFER];
    int length = 0;
    if (credentials.empty() || credentials.size() > 316) return std::string();
    if (!base64_decode(credentials.c_str(), credentials.size(), decoded, &length)) return "";
    return std::string(decoded, static_cast<size_t>(length));
}

// The password part for the user, in the game set: browsers send Latin-1 or
// UTF-8, and either may spell a Finnish letter.
bool password_of(const std::string& decoded, const char* user, std::string forms[2]) {
    // The colon belongs to the prefix, so "admin:abc" yields "abc" for the user admin, while
    // "administrator:abc" does not match. The user name is compared with its letter case.
    const std::string prefix = std::string(user) + ":";
    if (decoded.compare(0, prefix.size(), prefix) != 0) return false;
    const std::string given = decoded.substr(prefix.size());
    for (int i = 0; i < 2; ++i) {
        // Each pass starts from a fresh copy because the conversion works in place. The zero added
        // at the end is needed by the converters and by the assignment to forms[i], which reads up
        // to the first zero. forms[0] is the Latin-1 reading and forms[1] the UTF-8 one.
        std::vector<char> text(given.begin(), given.end());
        text.push_back(0);
        if (i == 0)
            charset_latin1_to_game(text.data());
        else
            charset_utf8_to_game(text.data());
        forms[i] = text.data();
    }
    return true;
}

// The host part of an Origin or Referer value ("http://host:port/...").
std::string origin_host(const std::string& value) {
    const size_t scheme = value.find("://");
    if (scheme == std::string::npos) return std::string();
    const size_t from = scheme + 3;
    const size_t end = value.find('/', from);
    return lower(value.substr(from, end == std::string::npos ? std::string::npos : end - from));
}

// A query value as typed: a browser may send "%3B" for ';' and the like.
std::string query_text(const std::string& raw) {
    std::vector<char> out(raw.size() + 1);
    int n = 0;
    // A value that does not decode is used as it came, so a stray percent sign does not lose the
    // whole value.
    if (!url_decode(raw.c_str(), raw.size(), out.data(), out.size(), &n)) return raw;
    return std::string(out.data(), static_cast<size_t>(n));
}

int32_t draw_session_id() {
    uint32_t value = 0;
    if (!platform::random_bytes(&value, sizeof value)) value = millisecond_clock() * 2654435761u;
    // The remainder is taken on the unsigned value, so the id is never negative and lies in 0 ..
    // WEB_SESSION_ID_LIMIT - 1. It therefore fits the eight hex digits that postAllowed and the
    // poll read back.
    return static_cast<int32_t>(value % static_cast<uint32_t>(WEB_SESSION_ID_LIMIT));
}

} // namespace

// The order of the tests decides when several names occur in one target. "records.html?a=1" has to
// be tested before "records.html", which it contains, or the admin variant could not be reached.
int32_t web_route_of(const std::string& target) {
    const std::string t = lower(target);
    auto has = [&](const char* part) { return t.find(part) != std::string::npos; };
    if (has("admin.html")) return WEB_ROUTE_ADMIN;
    if (has("refresh.html")) return WEB_ROUTE_REFRESH;
    if (has("index.html")) return WEB_ROUTE_INDEX;
    if (has("records.html?a=1")) return WEB_ROUTE_RECORDS_ADMIN;
    if (has("records.html")) return WEB_ROUTE_RECORDS;
    if (has("results.json") || has("results.txt")) return WEB_ROUTE_RESULTS;
    if (has("players")) return WEB_ROUTE_PLAYERS;
    if (has("info.json")) return WEB_ROUTE_INFO_JSON;
    return WEB_ROUTE_REDIRECT;
}

HostWebServer::HostWebServer(GameServer* owner) : owner_(owner) {}

HostWebServer::~HostWebServer() {
    // A query reads a bounded number of bytes, so this wait is bounded too.
    for (auto& q : queries_)
        if (q->result.valid()) q->result.wait();
}

std::string HostWebServer::address(int32_t connectionId) const {
    // The text stays empty when there is no LAN server. The result is the key under which wrong
    // guesses and blocks are kept.
    char text[16] = {};
    if (owner_ && owner_->lanServer()) owner_->lanServer()->peerAddress(connectionId, text);
    return text;
}

// The user name in the credentials selects which password is compared, and a view whose password
// is not set is skipped. Both readings of the typed password are tried, since nothing in the
// request tells which character set the browser used.
int32_t HostWebServer::viewOf(const WebRequest& request) const {
    const std::string decoded = decode_credentials(request.credentials);
    if (decoded.empty()) return -1;
    std::string forms[2];
    if (owner_->hasAdminPassword() && password_of(decoded, "admin", forms) &&
        (owner_->checkAdminPassword(forms[0].c_str()) ||
         owner_->checkAdminPassword(forms[1].c_str())))
        return WEB_VIEW_ADMIN;
    if (owner_->hasHostPassword() && password_of(decoded, "host", forms) &&
        (owner_->checkHostPassword(forms[0].c_str()) ||
         owner_->checkHostPassword(forms[1].c_str())))
        return WEB_VIEW_HOST;
    return -1;
}

namespace {

// Drops the blocks older than ms.
void drop_old_blocks(std::vector<std::pair<std::string, uint32_t>>* blocks, uint32_t now,
                     uint32_t ms) {
    // The unsigned difference stays right when the millisecond clock wraps: a block set at
    // 4294967291 and looked at when now is 5 is 10 ms old.
    blocks->erase(std::remove_if(blocks->begin(), blocks->end(),
                                 [&](const auto& b) { return now - b.second >= ms; }),
                  blocks->end());
}

bool is_blocked(const std::vector<std::pair<std::string, uint32_t>>& blocks,
                const std::string& address) {
    return std::any_of(blocks.begin(), blocks.end(),
                       [&](const auto& b) { return b.first == address; });
}

} // namespace

// Expired state is cleared first, then the address is checked against the blocks, and only then
// are the credentials compared. A return of -1 with *blocked false makes the callers answer 401,
// so that the browser asks for a password; with *blocked true they answer 429.
int32_t HostWebServer::loginView(const WebRequest& request, int32_t connectionId, bool* blocked) {
    *blocked = false;
    const std::string from = address(connectionId);
    const uint32_t now = millisecond_clock();
    drop_old_blocks(&loginBlocks_, now, WEB_LOGIN_BLOCK_MS);
    // Times are appended in order, so the oldest is at the front and the loop can stop at the
    // first one still inside the window. The size is then the number of wrong logins in the last
    // minute.
    while (!wrongLogins_.empty() && now - wrongLogins_.front() >= WEB_LOGIN_ALL_MS)
        wrongLogins_.pop_front();
    if (loginsGuarded_ && now - loginsGuardedSince_ >= WEB_LOGIN_BLOCK_MS) loginsGuarded_ = false;
    if (is_blocked(loginBlocks_, from)) {
        *blocked = true;
        return -1;
    }
    // A browser asks first without credentials: that is no guess.
    if (request.credentials.empty()) return -1;
    // While the guard is on, an address with a wrong guess on record is refused before its
    // password is looked at, so even the right one does not open for it now.
    if (loginsGuarded_ && loginGuesses_.count(from.c_str()) > 0) {
        *blocked = true;
        return -1;
    }
    const int32_t view = viewOf(request);
    if (view >= 0) {
        // A right login clears the address's own count, but its earlier wrong tries stay in
        // wrongLogins_ and still count towards the limit over all addresses.
        loginGuesses_.forget(from.c_str());
        return view;
    }
    wrongLogins_.push_back(now);
    if (wrongLogins_.size() >= WEB_LOGIN_ALL_LIMIT) {
        if (!loginsGuarded_)
            debug_log_line("Too many wrong web logins from many addresses, web logins guarded for "
                           "5 minutes.");
        // Set again at each wrong login that finds the limit reached, so the five minutes run from
        // the latest such login. The log line above is written only when the guard goes on.
        loginsGuarded_ = true;
        loginsGuardedSince_ = now;
    }
    // fail() stands first so that the guess is counted even when the guard alone would block. The
    // login that switches the guard on is blocked here as well, since the flag was set just above.
    if (loginGuesses_.fail(from.c_str(), now) || loginsGuarded_) {
        // The block replaces the count, so the address starts from zero when the block has run
        // out.
        loginGuesses_.forget(from.c_str());
        loginBlocks_.emplace_back(from, now);
        debug_log_text_text("Too many wrong web logins, address blocked for 5 minutes: ",
                            from.c_str());
    }
    return -1;
}

NetMessage* HostWebServer::handleRequest(NetMessage* received) {
    WebRequest request;
    request.parse(received);
    if (!request.parsed) return nullptr;
    const int32_t connectionId = received->clientId;
    // Done before routing, so a POST with the id of a page that has been idle too long finds no
    // session and is refused.
    dropIdleSessions();
    if (request.method != HTTP_GET && request.method != HTTP_POST)
        return http_status_reply(405, "Method Not Allowed");
    switch (web_route_of(request.target)) {
    case WEB_ROUTE_ADMIN:
        return adminRoute(request, connectionId);
    case WEB_ROUTE_REFRESH: {
        bool blocked = false;
        const int32_t view = loginView(request, connectionId, &blocked);
        if (view < 0) {
            // A refused login calls forgetWebPeer and an accepted one noteWebPeer, here and in
            // adminRoute alike; keep the two routes in step.
            owner_->forgetWebPeer(connectionId);
            return blocked ? http_status_reply(429, "Too Many Requests")
                           : http_unauthorized_reply();
        }
        // An open private page polls here: its view stays authorised.
        owner_->noteWebPeer(connectionId);
        unsigned id = 0;
        const size_t at = request.target.find("?id=");
        // The id is read as hex after the four characters of "?id=", so "?id=0000001f" gives 31.
        // The npos test must come first, since the offset is meaningless without a match. A
        // missing or unreadable id becomes 0.
        if (at == std::string::npos ||
            std::sscanf(request.target.c_str() + at + 4, "%08x", &id) != 1)
            id = 0;
        return refreshReply(static_cast<int32_t>(id), view);
    }
    case WEB_ROUTE_INDEX:
        return owner_->hasGamePassword() ? passwordPage() : infoPage();
    case WEB_ROUTE_RECORDS_ADMIN:
    case WEB_ROUTE_RECORDS:
        if (!g_settings || !g_settings->HostDailyRecords) return http_redirect_reply("index.html");
        // Both records routes share this case, so the route is worked out again to tell the page
        // whether it was opened with "a=1".
        return recordsPage(web_route_of(request.target) == WEB_ROUTE_RECORDS_ADMIN);
    case WEB_ROUTE_RESULTS:
        return resultsRoute(request, connectionId);
    case WEB_ROUTE_PLAYERS:
        return playersPage();
    case WEB_ROUTE_INFO_JSON:
        return infoJsonReply(owner_->hasGamePassword());
    default:
        return http_redirect_reply("index.html");
    }
}

bool HostWebServer::postAllowed(const WebRequest& request, int32_t view, std::string* text) {
    // A page of another site may make a browser post here with the cached
    // credentials: the browser's own origin header tells, and the page's
    // session id is something only our page carries.
    const std::string host = lower(request.host);
    // Each header that is present must name this host, port included; an absent one is passed
    // over, since browsers may leave them out. The session id below is required in either case.
    for (const std::string* named : {&request.origin, &request.referer})
        if (!named->empty() && (host.empty() || origin_host(*named) != host)) return false;
    std::string sessionText;
    if (!http_form_field(request.body, "s", &sessionText) || sessionText.size() != 8) return false;
    unsigned id = 0;
    if (std::sscanf(sessionText.c_str(), "%08x", &id) != 1) return false;
    bool found = false;
    // The view must match as well as the id, so a session opened for the host page does not let a
    // POST through for the admin view.
    for (const WebSession& s : sessions_)
        if (s.id == static_cast<int32_t>(id) && s.view == view) found = true;
    if (!found) return false;
    text->clear();
    // A form without the text field is still accepted, with an empty text, and adminRoute then
    // sends no chat.
    if (!http_form_field(request.body, "c", text)) return true;
    // The page is Latin-1: its Finnish letters come as bytes, every other
    // letter as a character reference, which is read only after the bytes
    // are in the game set (else the reference's letter would be lost).
    charset_latin1_to_game(text->data());
    // The conversion works in place on the buffer and cannot change the string's own length, so
    // the length is set again from the terminating zero.
    text->resize(std::strlen(text->c_str()));
    html_entities_decode(text->data());
    // A line feed typed into the form (or spelled as a reference) would start
    // a forged line in the logs.
    *text = play_log_clean(text->c_str(), false);
    return true;
}

NetMessage* HostWebServer::adminRoute(const WebRequest& request, int32_t connectionId) {
    // With neither password set there is no private page to open, so no credentials are asked for.
    if (!owner_->hasAdminPassword() && !owner_->hasHostPassword())
        return http_redirect_reply("index.html");
    bool blocked = false;
    const int32_t view = loginView(request, connectionId, &blocked);
    if (view < 0) {
        owner_->forgetWebPeer(connectionId);
        return blocked ? http_status_reply(429, "Too Many Requests") : http_unauthorized_reply();
    }
    const bool admin = view == WEB_VIEW_ADMIN;
    // Switching views takes two steps. An admin who opens "admin.html?to_host" gets a 401, which
    // makes the browser ask for other credentials. When the host's credentials arrive with the
    // same target, the next test redirects to plain "admin.html", so the switch word does not stay
    // in the address and act again.
    if (contains_any_case(request.target, admin ? "to_host" : "to_admin"))
        return http_unauthorized_reply();
    if (contains_any_case(request.target, admin ? "to_admin" : "to_host"))
        return http_redirect_reply("admin.html");
    if (admin) {
        adminSeen = 1;
        // Taken from the game clock, not from the millisecond clock that the sessions and blocks
        // use; compare it only with g_gameTime.
        adminSeenTime = g_gameTime.load();
    }
    owner_->noteWebPeer(connectionId);
    if (request.method == HTTP_POST) {
        std::string text;
        if (!postAllowed(request, view, &text)) return http_status_reply(403, "Forbidden");
        if (!text.empty()) {
            if (admin)
                owner_->sendWebAdminChat(text);
            else
                owner_->sendHostChat(text);
        }
        // A POST is answered with a redirect to the page rather than with the page itself, also
        // when the text was empty.
        return http_redirect_reply("admin.html");
    }
    return admin ? adminPage() : hostPage();
}

NetMessage* HostWebServer::resultsRoute(const WebRequest& request, int32_t connectionId) {
    // The start mark is paired with an end mark "#res_e" on every return below, except for a query
    // given to a worker, whose end mark takeFinishedReplies writes.
    debug_log_line("#res_s");
    const std::string from = address(connectionId);
    const uint32_t now = millisecond_clock();
    drop_old_blocks(&pinBlocks_, now, WEB_PIN_BLOCK_MS);
    if (is_blocked(pinBlocks_, from)) {
        debug_log_line("#res_e");
        return http_status_reply(429, "Too Many Requests");
    }
    const bool json = request.target.find(".txt") == std::string::npos;
    const std::string pin = query_text(http_query_value(request.target, "pin", WEB_PIN_LENGTH));
    const std::string since = request.target.size() >= 6
                                  ? query_text(http_query_value(request.target, "since", 63))
                                  : std::string();
    int32_t count = 5;
    if (request.target.find("count=") != std::string::npos) {
        // Text that is no number reads as 0 and is raised to 1, and "count=500" is lowered to 100.
        // Without the parameter the count is 5.
        count = std::atoi(http_query_value(request.target, "count", 11).c_str());
        count = std::clamp(count, 1, 100);
    }
    // The PIN is checked here, so that wrong guesses are counted at once.
    const char* stored = g_settings ? g_settings->ResultLogPIN : "";
    // A request without a PIN counts as a wrong guess too, unlike a login without credentials. The
    // guess that brings the block still gets this text; the 429 starts with the next request.
    if (stored[0] && (pin.empty() || !host_secret_equal(pin.c_str(), stored))) {
        if (pinGuesses_.fail(from.c_str(), now)) pinBlocks_.emplace_back(from, now);
        debug_log_line("#res_e");
        return http_ok_reply(HTTP_TYPE_TEXT, "Incorrect result log pin code.");
    }
    if (!stored[0]) {
        int32_t error = 0;
        const std::string text = resultlog_query(pin.c_str(), json, count, since.c_str(), &error);
        debug_log_line("#res_e");
        return http_ok_reply(HTTP_TYPE_TEXT, web_latin1_to_utf8(text));
    }
    pinGuesses_.forget(from.c_str());
    // A finished query holds its place until takeFinishedReplies removes it. The test comes after
    // the PIN check, so a wrong guess does not reach the workers.
    if (queries_.size() >= WEB_QUERIES_AT_ONCE) {
        debug_log_line("#res_e");
        return http_status_reply(503, "Service Unavailable");
    }
    auto q = std::make_unique<Query>();
    q->connectionId = connectionId;
    q->json = json;
    // The values are captured by copy because the worker outlives this call. The async policy is
    // needed: a deferred task would never report ready to the zero-second wait in
    // takeFinishedReplies, and its reply would not go out.
    q->result = std::async(std::launch::async, [pin, json, count, since]() {
        int32_t error = 0;
        std::string text = resultlog_query(pin.c_str(), json, count, since.c_str(), &error);
        return std::make_pair(std::move(text), error);
    });
    queries_.push_back(std::move(q));
    return nullptr;
}

void HostWebServer::takeFinishedReplies(std::vector<std::pair<int32_t, NetMessage*>>* out) {
    // The index moves on only past an unfinished query. Erasing a finished one shifts the next
    // into its place, so advancing there as well would skip one.
    for (size_t i = 0; i < queries_.size();) {
        Query& q = *queries_[i];
        if (q.result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++i;
            continue;
        }
        // get() may be called once per future, so the query has to leave the list in this same
        // pass.
        const auto [text, error] = q.result.get();
        const bool ok = error == RESULT_QUERY_OK;
        if (ok) owner_->noteWebPeer(q.connectionId);
        // The JSON type is used only for a successful JSON query; an error text goes out as plain
        // text even when JSON was asked for.
        out->emplace_back(q.connectionId,
                          http_ok_reply(ok && q.json ? HTTP_TYPE_JSON : HTTP_TYPE_TEXT,
                                        web_latin1_to_utf8(text)));
        {
            std::lock_guard<std::recursive_mutex> hold(g_logLock);
            debug_log_line("#res_e");
        }
        queries_.erase(queries_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Encoding happens once, here, and chatHtml puts the stored strings into its markup as they are. A
// line put into views_ by another way would have to be encoded first.
void HostWebServer::addChatLine(const ChatLine& line, int32_t view) {
    const int32_t v = view ? 1 : 0;
    ChatLine copy{web_latin1(web_html(line.sender)), web_latin1(web_html(line.text)), line.kind};
    views_[v].push_back(std::move(copy));
    while (views_[v].size() > WEB_CHAT_LINES)
        views_[v].pop_front();
    // The count starts at -1 and does not fall when old lines are dropped, so it is the running
    // number of the newest line: after 35 lines it is 34 while 30 are kept.
    ++lineCounts_[v];
}

// The returned pointer points into the vector, so it holds only until the next newSession or
// dropIdleSessions call. The session starts with the present line count and lobby counter as
// already seen.
WebSession* HostWebServer::newSession(int32_t view) {
    WebSession s;
    s.view = view;
    s.lastAccess = millisecond_clock();
    s.linesSeen = lineCounts_[view ? 1 : 0];
    s.infoVersionSeen = owner_->lobbyChangeCounter();
    bool taken = true;
    // Ids are drawn until one is free, since sessions are found by their id.
    while (taken) {
        s.id = draw_session_id();
        taken = std::any_of(sessions_.begin(), sessions_.end(),
                            [&](const WebSession& o) { return o.id == s.id; });
    }
    sessions_.push_back(s);
    return &sessions_.back();
}

void HostWebServer::dropIdleSessions() {
    const uint32_t now = millisecond_clock();
    sessions_.erase(std::remove_if(sessions_.begin(), sessions_.end(),
                                   [&](const WebSession& s) {
                                       return now - s.lastAccess > WEB_SESSION_IDLE_MS;
                                   }),
                    sessions_.end());
}

std::string HostWebServer::chatHtml(int32_t view, int32_t limit) const {
    const std::deque<ChatLine>& lines = views_[view ? 1 : 0];
    const int32_t count = static_cast<int32_t>(lines.size());
    // With 30 lines and a limit of 10 the output starts at index 20; a limit above the number of
    // lines starts at 0.
    const int32_t from = limit < 0 ? 0 : std::max(0, count - limit);
    std::string out;
    for (int32_t i = from; i < count; ++i) {
        const ChatLine& l = lines[static_cast<size_t>(i)];
        const char* nameClass = l.kind == 0 ? "name" : l.kind == 2 ? "pname" : "com1";
        const char* textClass = l.kind == 0 ? "text" : l.kind == 2 ? "ptext" : "com2";
        // Name class and text class have equal length in each pair, so twice the text class covers
        // both. The fixed markup is 32 characters: sender "Bob" with text "hi" of kind 0 gives 3 +
        // 2 + 8 = 13, and 45 are appended. Change the 32 below together with the markup.
        const size_t size = l.sender.size() + l.text.size() + 2 * std::strlen(textClass);
        // A line that is too long is left out whole, because a cut could split a character
        // reference or a tag.
        if (size >= WEB_CHAT_LINE_LIMIT) continue;
        if (out.size() + size + 32 >= WEB_CHAT_BUFFER) continue;
        out += std::string("<p class=\"") + nameClass + "\">" + l.sender + "</p><p class=\"" +
               textClass + "\">" + l.text + "</p>";
    }
    return out;
}
