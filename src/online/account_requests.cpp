/*
 * Composes the form requests of the records service and turns its text replies into plain records
 * and a login state. account_request_prepare comes first, since it clears the client's parameters
 * and sets the address; a composer then adds its fields and ends with addCheckParam.
 * account_reply_read parses the answer, account_take_values stores the new server values, and
 * account_login_advance names the request to send next. The values must be stored before that next
 * request is composed, because its password digest is made from the s and c held at that moment.
 * Nothing is kept here between calls: the caller owns the account, the login state and the client.
 */
#include "online/account_requests.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/charset.h"
#include "core/settings.h"
#include "core/sha1.h"
#include "online/http_client.h"

const char ACCOUNT_TARGET[] = "/provetrki2/DO_zodavar/DO_zodavar_server.php";
const char ACCOUNT_VERSION[] = "v1.9.3 XP";
const char ACCOUNT_CHECK_WORD[] = "ahven";
const char ACCOUNT_VALUES_WORD[] = "vetrki";

namespace {

// Changes A to Z only, so the result does not depend on the locale and bytes from 0x80 up pass
// unchanged.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string trimmed(const std::string& s, const char* blanks) {
    const size_t from = s.find_first_not_of(blanks);
    // Text made of blanks alone ends here; substr would throw if given npos as its start.
    if (from == std::string::npos) return {};
    return s.substr(from, s.find_last_not_of(blanks) - from + 1);
}

// A value copied into a field: at most limit bytes and no control bytes;
// false (nothing taken) otherwise.
bool bounded(const std::string& value, size_t limit, std::string* out) {
    if (value.size() > limit) return false;
    // The unsigned cast matters where char is signed: bytes from 0x80 up would compare as negative
    // and be refused as control bytes.
    for (char ch : value)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) return false;
    *out = value;
    return true;
}

// Parsed as long long so that values up to 4294967295 survive where long has 32 bits. Text without
// leading digits gives 0, and "-1" wraps to 4294967295.
uint32_t word_value(const std::string& text) {
    return static_cast<uint32_t>(std::strtoll(text.c_str(), nullptr, 10));
}

} // namespace

std::string account_sha1_hex(const std::string& text) {
    SHA1 sha;
    sha.addBytes(text.data(), text.size());
    uint32_t words[5];
    // An empty result means the hash could not be finished.
    if (!sha.finish(words)) return {};
    // Five words of eight digits and the ending zero make 41 bytes. Each snprintf writes its own
    // zero, which the next word overwrites.
    char hex[41];
    for (int n = 0; n < 5; ++n)
        std::snprintf(hex + 8 * n, 9, "%08x", words[n]);
    return hex;
}

// The inner hash enters the outer one as its 40 hexadecimal digits, not as 20 raw bytes, and
// nothing separates the joined parts. A new s or c therefore changes the digest although the piece
// stays the same.
std::string account_password_digest(const OnlineAccount& account) {
    return account_sha1_hex(account_sha1_hex(account.piece + account.s) + account.c);
}

bool account_equal_constant_time(const std::string& a, const std::string& b) {
    const size_t n = a.size() > b.size() ? a.size() : b.size();
    // Unequal lengths are marked at once, because the loop reads missing bytes as 0 and would
    // otherwise find "ab" equal to "ab" followed by a zero byte. The loop has no early exit and
    // runs over the longer text.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

bool account_request_prepare(HttpClient& client) {
    // The old parameters are dropped even when no address is set and the call returns false.
    client.clearParams();
    const ServiceAddresses* s = g_settings ? &g_settings->services : nullptr;
    if (!s || !s->netRecordsHost[0]) return false;
    client.method = HTTP_POST;
    client.host = s->netRecordsHost;
    client.port = s->netRecordsPort;
    // A page from the settings is used whole as the path; without one the path is a full http
    // address built from the host and the default target.
    client.path = s->netRecordsPage[0] ? std::string(s->netRecordsPage)
                                       : "http://" + client.host + ACCOUNT_TARGET;
    return true;
}

// Carries no digest, unlike the login request after it: s, c and the session are values that
// replies bring.
void account_request_login_init(HttpClient& client, const OnlineAccount& account) {
    client.addParam("oper", "login_init");
    client.addParam("mail", account_sha1_hex(account.mail).c_str());
    client.addCheckParam();
}

void account_request_login(HttpClient& client, const OnlineAccount& account) {
    client.addParam("oper", "login");
    client.addParam("mail", account_sha1_hex(account.mail).c_str());
    client.addParam("p", account_password_digest(account).c_str());
    client.addParam("session", account.session.c_str());
    client.addCheckParam();
}

void account_request_login_ext2(HttpClient& client, const OnlineAccount& account, int32_t count,
                                const OnlineProgress& progress) {
    client.addParam("oper", "login_ext2");
    client.addParam("mail", account_sha1_hex(account.mail).c_str());
    client.addParam("p", account_password_digest(account).c_str());
    client.addParam("session", account.session.c_str());
    client.addParam("c", account.clientId.c_str());
    // With a count of 0 the sync value goes out as 0 too, matching the zero progress words.
    client.addParam("t", std::to_string(count > 0 ? progress.syncValue : 0).c_str());
    client.addParam("ver", ACCOUNT_VERSION);
    // The text behind "V" starts with the word and the session and then takes the values in the
    // order they are added below: ten medals, then ten grades, in decimal with no separators.
    // Changing the loop order changes the digest.
    std::string values = std::string(ACCOUNT_VALUES_WORD) + account.session;
    for (int kind = 0; kind < 2; ++kind) {
        const uint32_t* words = kind == 0 ? progress.medals : progress.grades;
        for (int32_t n = 0; n < ACCOUNT_PROGRESS_WORDS; ++n) {
            char key[16];
            // Words are named in pairs: n = 0 gives S1_1, n = 1 gives S1_2 and n = 9 gives S5_2;
            // grades use P the same way.
            std::snprintf(key, sizeof key, "%c%d_%d", kind == 0 ? 'S' : 'P', n / 2 + 1, n % 2 + 1);
            // Words from count on are sent as 0 and also enter "V", so the request has twenty
            // values whatever the count.
            const std::string value = std::to_string(n < count ? words[n] : 0u);
            client.addParam(key, value.c_str());
            values += value;
        }
    }
    client.addParam("V", account_sha1_hex(values).c_str());
    client.addCheckParam();
}

AccountReply account_reply_read(const std::string& reply, const std::string& clientId,
                                int language) {
    AccountReply r;
    if (reply.empty()) {
        // An empty reply becomes error 2 with replied left false; account_login_advance turns that
        // code into a "later" state, not a refusal.
        r.errorCode = 2;
        return r;
    }
    r.replied = true;
    const std::string body = http_reply_body(reply);
    // Keys s0 to s9 fill medals and p0 to p9 fill grades. These and the h_ block gather in locals
    // and reach the result only at a "check" line that matches.
    uint32_t medals[ACCOUNT_PROGRESS_WORDS] = {}, grades[ACCOUNT_PROGRESS_WORDS] = {};
    OnlineAdvertBlock block;
    std::string advertText;
    size_t at = 0;
    while (at < body.size()) {
        size_t end = body.find('\n', at);
        if (end == std::string::npos) end = body.size();
        // A long line is cut to the limit, but the next start is taken from its real end, so the
        // cut part is not read as a line of its own.
        const std::string line = body.substr(at, std::min(end - at, ACCOUNT_REPLY_LINE_LIMIT));
        at = end + 1;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = lower(trimmed(line.substr(0, eq), " \t\r\n"));
        const std::string value = trimmed(line.substr(eq + 1), " \t\r\n");
        if (key.empty()) continue;
        if (key == "status") {
            if (lower(value) == "ok") r.ok = true;
        } else if (key == "c") {
            // A value that is too long or holds a control byte leaves the flag false, and
            // account_take_values then keeps the account's old one.
            r.hasC = bounded(value, ACCOUNT_SERVER_VALUE_LIMIT, &r.c);
        } else if (key == "s") {
            r.hasS = bounded(value, ACCOUNT_SERVER_VALUE_LIMIT, &r.s);
        } else if (key == "session") {
            r.hasSession = bounded(value, ACCOUNT_SERVER_VALUE_LIMIT, &r.session);
        } else if (key == "nick") {
            std::string nick = value;
            charset_latin1_to_game(nick.data());
            // The copy through c_str ends at the first zero byte, so the limit applies to the
            // converted text.
            r.hasNick = bounded(std::string(nick.c_str()), ACCOUNT_NICK_LIMIT, &r.nick);
        } else if (key == "trusted") {
            r.trusted = value == "1" ? 1 : value == "a" ? 2 : 0;
        } else if (key == "change") {
            r.change = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
        } else if (key == "key") {
            r.key = static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
            r.hasKey = true;
        } else if (key.size() == 2 && (key[0] == 's' || key[0] == 'p') && key[1] >= '0' &&
                   key[1] <= '9') {
            (key[0] == 's' ? medals : grades)[key[1] - '0'] = word_value(value);
        } else if (key == "check") {
            // Covers the word, the caller's client id, all twenty progress words and the h_ text
            // read so far. A word the reply did not name counts as "0", and a reply made for
            // another client id does not match.
            std::string covered = std::string(ACCOUNT_CHECK_WORD) + clientId;
            for (uint32_t v : medals)
                covered += std::to_string(v);
            for (uint32_t v : grades)
                covered += std::to_string(v);
            covered += advertText;
            r.checkSeen = true;
            r.checkMatched = account_equal_constant_time(account_sha1_hex(covered), lower(value));
            if (r.checkMatched) {
                std::memcpy(r.medals, medals, sizeof medals);
                std::memcpy(r.grades, grades, sizeof grades);
                r.block = block;
            }
        }
        // Every h_ key, even one not picked out below, adds its value to the covered text in order
        // of arrival and marks the block valid.
        if (key.rfind("h_", 0) == 0) {
            // The h_ values keep their inner blanks: only line ends are cut.
            const std::string raw = trimmed(line.substr(eq + 1), "\r\n");
            advertText += raw;
            block.valid = 1;
            std::string text;
            if (key == "h_m")
                block.h_m = static_cast<int32_t>(std::strtol(raw.c_str(), nullptr, 10));
            if (key == "h_f") block.h_f = std::strtol(raw.c_str(), nullptr, 10) != 0;
            if (key == "h_t" && bounded(raw, ACCOUNT_REPLY_LINE_LIMIT, &text)) {
                // A backslash stands for a line break in this text, since a real one would end the
                // reply line.
                for (char& ch : text)
                    if (ch == '\\') ch = '\n';
                block.h_t = text;
            }
            if (key == "h_a1") bounded(raw, ACCOUNT_MAIL_LIMIT, &block.h_a1);
            if (key == "h_a2") bounded(raw, ACCOUNT_MAIL_LIMIT, &block.h_a2);
            if (key == "h_a3") bounded(raw, ACCOUNT_MAIL_LIMIT, &block.h_a3);
            if (key == "h_ed") bounded(raw, ACCOUNT_MAIL_LIMIT, &block.h_ed);
        }
    }
    if (!r.ok) {
        std::string code;
        r.errorCode = http_reply_search(reply, "error_code:", &code)
                          ? static_cast<int32_t>(std::strtol(code.c_str(), nullptr, 10))
                          : 0;
        // A failed reply never keeps code 0, because account_login_advance reads 0 as success.
        if (r.errorCode == 0) r.errorCode = 1;
        r.errorText = http_reply_error_text(reply, language);
    }
    return r;
}

// Values without their flag stay as they were: a reply that brings only c leaves s, the session,
// the nick and the key alone.
void account_take_values(const AccountReply& reply, OnlineAccount* account) {
    if (reply.hasC) account->c = reply.c;
    if (reply.hasS) account->s = reply.s;
    if (reply.hasSession) account->session = reply.session;
    if (reply.hasNick) account->nick = reply.nick;
    if (reply.hasKey) account->key = reply.key;
}

void account_request_register(HttpClient& client, const OnlineAccount& account, int language) {
    client.addParam("oper", "reg");
    client.addParam("nick", account.nick.c_str());
    client.addParam("mail", account.mail.c_str());
    client.addParam("p", account.piece.c_str());
    // Language 1 and any value not listed go out as "en".
    client.addParam("lang", language == 0   ? "fi"
                            : language == 2 ? "ru"
                            : language == 3 ? "ua"
                                            : "en");
    client.addCheckParam();
}

void account_request_trusted(HttpClient& client, const OnlineAccount& account) {
    client.addParam("oper", "trusted");
    client.addParam("mail", account_sha1_hex(account.mail).c_str());
    client.addParam("p", account_password_digest(account).c_str());
    client.addParam("session", account.session.c_str());
    client.addCheckParam();
}

void account_request_nick(HttpClient& client, const OnlineAccount& account, const char* newNick) {
    client.addParam("oper", "nick");
    client.addParam("mail", account_sha1_hex(account.mail).c_str());
    client.addParam("p", account_password_digest(account).c_str());
    client.addParam("session", account.session.c_str());
    client.addParam("nick", newNick ? newNick : "");
    client.addCheckParam();
}

AccountNext account_login_advance(AccountLogin& login, const AccountReply& reply) {
    // A "later" state first returns to the one it interrupted, so this reply is judged as the
    // answer to that request.
    if (login.state == LOGIN_REGISTER_LATER || login.state == LOGIN_LATER)
        login.state = login.remembered;
    const int32_t code = reply.errorCode;
    if (login.state >= LOGIN_INIT_SENT && login.state <= 10) {
        if (code == 0) {
            // Success takes two replies. With target 7, code 0 in state 6 moves to 7 and asks for
            // the second login; code 0 in state 7 then gives 11.
            if (login.state != LOGIN_INIT_SENT) {
                login.state = LOGIN_SIGNED_IN;
                return ACCOUNT_NEXT_NONE;
            }
            login.state = login.target;
            return login.target == LOGIN_TARGET_LOGIN     ? ACCOUNT_NEXT_SECOND_LOGIN
                   : login.target == LOGIN_TARGET_NICK    ? ACCOUNT_NEXT_NICK
                   : login.target == LOGIN_TARGET_TRUSTED ? ACCOUNT_NEXT_TRUSTED
                                                          : ACCOUNT_NEXT_LOGIN;
        }
        // These codes end as signed in, but unlike code 0 in state 6 they ask for no further
        // request.
        if (code == 4 || code == 6 || code == 10) {
            login.state = LOGIN_SIGNED_IN;
        } else if (code == 7 || code == 9) {
            login.state = LOGIN_REFUSED;
        } else if (code == 8) {
            login.state = LOGIN_WRONG_PASSWORD;
        } else {
            // Code 2 in state 8 gives state 12 with 8 remembered; a following code 0 goes back to
            // 8 and on to 11.
            login.remembered = login.state;
            login.state = LOGIN_LATER;
        }
    } else if (login.state == LOGIN_REGISTER_SENT) {
        if (code == 0) {
            // Registration asks for no follow-up request; the login is a separate run.
            login.state = LOGIN_REGISTERED;
        } else if (code == 1 || code == 2) {
            login.remembered = login.state;
            login.state = LOGIN_REGISTER_LATER;
        } else {
            // Codes from 7 up are a refusal (1), the remaining ones such as 3 to 6 a failure (4).
            login.state = code > 6 ? LOGIN_REGISTER_REFUSED : LOGIN_REGISTER_FAILED;
        }
    }
    // A reply in a state outside both groups, such as signed in, changes nothing.
    return ACCOUNT_NEXT_NONE;
}
