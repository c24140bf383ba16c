#pragma once
// The one HTTP client of the web services: a TcpClient in raw mode that
// sends one form request (GET or POST, HTTP/1.1, "Connection: close") and
// takes the whole reply as one message once the server closes. Plain TCP
// only; a proxy from the settings (NetProxy, NetProxyPort) is used when one
// is set, with its credentials in a Proxy-Authorization line.
//
// One exchange: clearParams, set method, host, path and port, add the
// parameters (addCheckParam last where a service wants it), connect; once
// the state is 2 send; once it is 0 again takeReply. An exchange that has
// not ended within HTTP_EXCHANGE_LIMIT_MS of its connect counts as a failed
// connection (timedOut closes it).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "net/http_method.h"
#include "net/tcp_client.h"

// The longest reply a service may send.
constexpr int64_t HTTP_REPLY_LIMIT = 1024 * 1024;
constexpr uint32_t HTTP_EXCHANGE_LIMIT_MS = 15000;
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
    // True once the exchange has run past its limit; the connection is then
    // closed (state 0) and the caller reports a connection failure.
    bool timedOut();
    // While connecting: sends the request once connected; failed when the
    // connection ended or ran past its limit.
    HttpConnectPoll pollConnect(bool encode = true);
    // While awaiting the reply: true once the server has closed or the
    // exchange ran past its limit (takeReply then gives what came).
    bool replyEnded();
    // The whole reply (status line, header, empty line, body); empty when the
    // server sent nothing.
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

private:
    uint32_t connectTime_ = 0;
};

// ---- the reply conventions every service reads its reply with

// The text after the first blank line; "<no data>" for a reply shorter than
// four bytes or without one.
std::string http_reply_body(const std::string& reply);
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
