#pragma once
// The account requests of the records service on plain records: the values
// a request sends (account, challenge progress), their digests, and the
// reader of a reply with its "check". What reads or writes a profile lives
// above this folder and copies these records in and out. The password
// piece, the session and the server values s and c are secrets: nothing
// here logs them.

#include <cstdint>
#include <string>

class HttpClient;

constexpr int32_t ACCOUNT_PROGRESS_WORDS = 10;
extern const char ACCOUNT_TARGET[];      // "/provetrki2/DO_zodavar/DO_zodavar_server.php"
extern const char ACCOUNT_VERSION[];     // "v1.9.3 XP"
extern const char ACCOUNT_CHECK_WORD[];  // the five letters the reply's "check" starts from
extern const char ACCOUNT_VALUES_WORD[]; // the six letters "V" starts from

// The account a request speaks for.
struct OnlineAccount {
    std::string mail;          // the account e-mail, plain
    std::string piece;         // the password piece; secret
    std::string session, s, c; // the server's values; secret
    std::string clientId;      // the profile's random 9-character id
    std::string nick;
    int32_t trusted = 0; // 0 none, 1 trusted, 2 "a"
    int32_t key = 0;
};

// The challenge progress as the service keeps it.
struct OnlineProgress {
    bool packed = false; // false: the values could not be packed
    uint32_t medals[ACCOUNT_PROGRESS_WORDS] = {};
    uint32_t grades[ACCOUNT_PROGRESS_WORDS] = {};
    int32_t syncValue = 0;
    std::string ownerMail;
};

// The "h_" block of a reply.
struct OnlineAdvertBlock {
    uint8_t valid = 0;
    int32_t h_m = -1;
    uint8_t h_f = 0;
    std::string h_t, h_a1, h_a2, h_a3, h_ed;
};

// What a reply said. The values its "check" covers (medals, grades, the
// block) are those read before the "check" line and count only when
// checkMatched is set; c, s, session, nick and key take effect as read.
struct AccountReply {
    bool replied = false;
    bool ok = false;       // "status=ok"
    int32_t errorCode = 0; // 0 on success; else 1 when the reply names none
    std::string errorText; // the localised error text, game character set
    std::string c, s, session, nick;
    bool hasC = false, hasS = false, hasSession = false, hasNick = false, hasKey = false;
    int32_t trusted = 0;
    int32_t change = 0;
    int32_t key = 0;
    bool checkSeen = false;
    bool checkMatched = false;
    uint32_t medals[ACCOUNT_PROGRESS_WORDS] = {};
    uint32_t grades[ACCOUNT_PROGRESS_WORDS] = {};
    OnlineAdvertBlock block;
};

// Field limits of the values a reply brings.
constexpr size_t ACCOUNT_SERVER_VALUE_LIMIT = 99;
constexpr size_t ACCOUNT_NICK_LIMIT = 49;
constexpr size_t ACCOUNT_MAIL_LIMIT = 199;
constexpr size_t ACCOUNT_REPLY_LINE_LIMIT = 2047;

// SHA-1 of the text as 40 lowercase hexadecimal digits.
std::string account_sha1_hex(const std::string& text);
// "p": SHA-1 of (SHA-1 of piece + s) + c.
std::string account_password_digest(const OnlineAccount& account);
// Equal texts, compared in time that does not depend on where they differ.
bool account_equal_constant_time(const std::string& a, const std::string& b);

// The client aimed at the records service of the settings; false (nothing
// set up) when no records address is set.
bool account_request_prepare(HttpClient& client);
void account_request_login_init(HttpClient& client, const OnlineAccount& account);
void account_request_login(HttpClient& client, const OnlineAccount& account);
// count values of medals and grades are sent, 0 for the rest.
void account_request_login_ext2(HttpClient& client, const OnlineAccount& account, int32_t count,
                                const OnlineProgress& progress);

// "reg": nick, e-mail and piece in plain, as the service asks (the account
// screen says so); lang "fi", "ru", "ua" or "en" by the text language.
void account_request_register(HttpClient& client, const OnlineAccount& account, int language);
void account_request_trusted(HttpClient& client, const OnlineAccount& account);
void account_request_nick(HttpClient& client, const OnlineAccount& account, const char* newNick);

// The profile's login state (0 no account ... 11 signed in ... 14).
enum AccountLoginState : int32_t {
    LOGIN_NONE = 0,
    LOGIN_REGISTER_REFUSED = 1,
    LOGIN_REGISTER_SENT = 2,
    LOGIN_REGISTER_LATER = 3,
    LOGIN_REGISTER_FAILED = 4,
    LOGIN_REGISTERED = 5,
    LOGIN_INIT_SENT = 6,
    LOGIN_TARGET_LOGIN = 7,
    LOGIN_TARGET_NICK = 8,
    LOGIN_TARGET_TRUSTED = 9,
    LOGIN_SIGNED_IN = 11,
    LOGIN_LATER = 12,
    LOGIN_REFUSED = 13,
    LOGIN_WRONG_PASSWORD = 14,
};

// What a reply asks to send next.
enum AccountNext : int32_t {
    ACCOUNT_NEXT_NONE = 0,
    ACCOUNT_NEXT_SECOND_LOGIN = 1, // login_ext2, or login when nothing packs
    ACCOUNT_NEXT_NICK = 2,
    ACCOUNT_NEXT_TRUSTED = 3,
    ACCOUNT_NEXT_LOGIN = 4,
};

struct AccountLogin {
    int32_t state = LOGIN_NONE;
    int32_t target = LOGIN_TARGET_LOGIN;
    // The state before a "for now" failure (3 or 12), restored by the next
    // reply.
    int32_t remembered = LOGIN_NONE;
};

// Moves the login state by a reply; the request to send next, if any.
AccountNext account_login_advance(AccountLogin& login, const AccountReply& reply);

// Reads a reply of the records service. language as the text table's.
AccountReply account_reply_read(const std::string& reply, const std::string& clientId,
                                int language);
// Copies the reply's c, s, session, nick and key into the account.
void account_take_values(const AccountReply& reply, OnlineAccount* account);
