#pragma once
// The one HTTP client of the web services: a TcpClient in raw mode that
// sends one form request (GET or POST, HTTP/1.1, "Connection: close") and
// takes the whole reply as one message once it is in. Plain TCP
// only; a proxy from the settings (NetProxy, NetProxyPort) is used when one
// is set, with its credentials in a Proxy-Authorization line.
//
// One exchange: clearParams, set method, host, path and port, add the
// parameters (addCheckParam last where a service wants it), connect; once
// the state is 2 send; once it is 0 again takeReply. The reply ends when it
// is whole by its Content-Length or its chunks, or when the server closes.
// An exchange in which nothing arrives for silenceLimitMs (counted from the
// connect, then from each byte received) counts as a failed connection
// (timedOut closes it); a slow but steady download goes on.
//
// takeReply gives only a successful answer: a status other than 2xx is
// logged with its code and gives nothing, and a chunked body is decoded.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "net/http_method.h"
#include "net/tcp_client.h"

// The longest reply a service may send.
constexpr int64_t HTTP_REPLY_LIMIT = 1024 * 1024;
// How long an exchange may go without a byte from the server.
constexpr uint32_t HTTP_SILENCE_LIMIT_MS = 15000;
// How long a service being destroyed may still wait for its exchange, so
// that the program ends within a second whatever a server does.
constexpr uint32_t HTTP_TEARDOWN_LIMIT_MS = 800;
// The three bytes "check" starts from, shared with the web services.
constexpr uint8_t HTTP_CHECK_SEED[3] = {0x5b, 0xc3, 0x2e};

// One poll of an exchange that is connecting.
enum HttpConnectPoll : int32_t { HTTP_CONNECT_WAITING, HTTP_CONNECT_SENT, HTTP_CONNECT_FAILED };

class HttpClient : public TcpClient {
public:
    HttpClient();
    ~HttpClient();

    void clearParams();
    // The value is converted from the game character set to Latin-1 and
    // percent-encoded for the wire.
    void addParam(const char* name, const char* value);
    // The bytes in URL-safe Base64 with "=" padding; false, adding nothing,
    // when they do not encode.
    bool addParamBase64(const char* name, const void* bytes, size_t count);
    // "check": a 24-bit sum over every value added so far, as one stream.
    void addCheckParam();
    // The form text and the whole request; encode picks the percent-encoded
    // values (every service but the play statistics).
    void buildRequest(bool encode);
    // Connects to the proxy when one is set, else to host and port.
    bool connect();
    bool send(bool encode);
    // True once the exchange has gone silent past its limit; the connection
    // is then closed (state 0) and the caller reports a connection failure.
    bool timedOut();
    // Milliseconds left of the silence limit (0 once it has run out).
    uint32_t silenceLeftMs() const;
    // The reply's bytes so far, and its whole length once the header has
    // named it (-1 until then).
    int64_t receivedBytes() const { return connection.rawReceivedBytes; }
    int64_t expectedBytes() const { return connection.rawExpectedBytes; }
    // While connecting: sends the request once connected; failed when the
    // connection ended or ran past its limit.
    HttpConnectPoll pollConnect(bool encode = true);
    // While awaiting the reply: true once the server has closed or the
    // exchange ran past its limit (takeReply then gives what came).
    bool replyEnded();
    // The whole reply (status line, header, empty line, body); empty when the
    // server sent nothing, answered with a status other than 2xx, or broke
    // the chunks of a chunked body. A chunked body comes decoded, under a
    // header whose Transfer-Encoding line is replaced by its Content-Length.
    std::string takeReply();
    // Whether requests go through a proxy.
    bool throughProxy() const;

    std::vector<std::string> paramNames;
    std::vector<std::string> paramValues;   // Latin-1
    std::vector<std::string> encodedValues; // percent-encoded
    int32_t method = HTTP_GET;
    std::string parameterText;
    std::string requestText;
    // The origin server; path is the request target ("/page.php" or an
    // absolute "http://" address).
    std::string host;
    std::string path;
    int32_t port = 0;
    uint32_t silenceLimitMs = HTTP_SILENCE_LIMIT_MS;

private:
    // The clock tick of the connect or of the last byte, whichever is later.
    uint32_t lastProgressMs() const;

    uint32_t connectTime_ = 0;
};

// ---- the reply conventions every service reads its reply with

// What takeReply gives of a whole reply from the named server: nothing for
// a status other than 2xx (logged) or broken chunks, a chunked body decoded.
std::string http_reply_accepted(const std::string& reply, const char* from);

// The text after the first blank line; "<no data>" for a reply shorter than
// four bytes or without one.
std::string http_reply_body(const std::string& reply);
// The line body[from, end) as a "key=value" line by the rules below: false
// when it has no "=" or an empty key.
bool http_reply_key_value(const std::string& body, size_t from, size_t end, std::string* key,
                          std::string* value);
// Every "key=value" line of the body in order: keys lowered, key and value
// trimmed, each line read to 199 characters; lines without "=" or with an
// empty key are left out.
std::vector<std::pair<std::string, std::string>> http_reply_lines(const std::string& body);
// The value of the first "key=value" line of the body with that key (case
// ignored), trimmed, at most 199 characters; false when none.
bool http_reply_value(const std::string& body, const char* key, std::string* value);
// The body has a line "status=ok" (key and value trimmed, case ignored).
bool http_reply_status_ok(const std::string& body);
// The text just behind the first occurrence of a key text, up to the end of
// its line (199 characters at most); false when the key text is absent.
bool http_reply_search(const std::string& text, const char* keyText, std::string* value);
// The service's error text in the language (0 Finnish, 1 English, 2
// Russian, 3 Ukrainian), looked up in the whole reply: the language's own
// key, then "error_en:", then "error:"; in the game character set. Empty
// when the reply has none.
std::string http_reply_error_text(const std::string& reply, int language);
// The localised info text of a successful reply ("info_fi", "info_ru",
// "info_ua", else "info_en"), in the game character set.
std::string http_reply_info_text(const std::string& body, int language);
// A text the services sent under a key: UTF-8 for keys ending "_ru" or
// "_ua", Latin-1 for the rest; converted to the game character set.
std::string http_reply_to_game(const std::string& text, const char* key);
