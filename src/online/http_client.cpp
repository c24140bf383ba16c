#include "online/http_client.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/charset.h"
#include "core/debug_log.h"
#include "core/settings.h"
#include "core/text_utils.h"
#include "net/http_reply_end.h"
#include "net/net_message.h"
#include "platform/clock.h"

namespace {

constexpr int REPLY_TEXT_WIDTH = 199;

const ServiceAddresses* services() {
    return g_settings ? &g_settings->services : nullptr;
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string trimmed(const std::string& s) {
    const char* blanks = " \t\r\n";
    const size_t from = s.find_first_not_of(blanks);
    if (from == std::string::npos) return {};
    return s.substr(from, s.find_last_not_of(blanks) - from + 1);
}

// Each line of the body split at its first "=", key and value trimmed; lines
// without "=" or with an empty key are left out.
template <class F> void each_key_value(const std::string& body, F f) {
    size_t at = 0;
    std::string key, value;
    while (at < body.size()) {
        size_t end = body.find('\n', at);
        if (end == std::string::npos) end = body.size();
        const bool read = http_reply_key_value(body, at, end, &key, &value);
        at = end + 1;
        if (read && f(key, value)) return;
    }
}

bool ends_with(const std::string& s, const char* tail) {
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

} // namespace

bool http_reply_key_value(const std::string& body, size_t from, size_t end, std::string* key,
                          std::string* value) {
    const std::string line = body.substr(from, std::min<size_t>(end - from, REPLY_TEXT_WIDTH));
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return false;
    *key = trimmed(line.substr(0, eq));
    if (key->empty()) return false;
    *key = lower(*key);
    *value = trimmed(line.substr(eq + 1));
    return true;
}

std::vector<std::pair<std::string, std::string>> http_reply_lines(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> lines;
    each_key_value(body, [&](const std::string& k, const std::string& v) {
        lines.emplace_back(k, v);
        return false;
    });
    return lines;
}

HttpClient::HttpClient() {
    mode = NET_MODE_RAW;
    connection.rawReplyLimit = HTTP_REPLY_LIMIT;
}

HttpClient::~HttpClient() = default;

void HttpClient::clearParams() {
    paramNames.clear();
    paramValues.clear();
    encodedValues.clear();
}

void HttpClient::addParam(const char* name, const char* value) {
    std::string converted = value ? value : "";
    if (!converted.empty()) charset_game_to_latin1(converted.data());
    const int length = url_encoded_length(converted.c_str());
    std::vector<char> encoded(static_cast<size_t>(std::max(length, 0)) + 1);
    if (length < 0 ||
        !url_encode(converted.data(), converted.size(), encoded.data(), encoded.size()))
        return;
    paramNames.emplace_back(name ? name : "");
    paramValues.push_back(std::move(converted));
    encodedValues.emplace_back(encoded.data());
}

bool HttpClient::addParamBase64(const char* name, const void* bytes, size_t count) {
    // The encoder keeps one byte spare besides the terminator.
    std::vector<char> text((count + 2) / 3 * 4 + 2);
    if (!base64_encode(bytes, count, text.data(), text.size(), BASE64_ALPHABET_URL)) return false;
    paramNames.emplace_back(name ? name : "");
    paramValues.emplace_back(text.data());
    encodedValues.emplace_back(text.data());
    return true;
}

void HttpClient::addCheckParam() {
    uint8_t state[3] = {HTTP_CHECK_SEED[0], HTTP_CHECK_SEED[1], HTTP_CHECK_SEED[2]};
    int p = 0;
    for (const std::string& value : paramValues)
        for (char ch : value) {
            const uint8_t c = static_cast<uint8_t>(ch);
            state[p] ^= c;
            p = (p + 1) % 3;
            state[p] ^= static_cast<uint8_t>(~c);
            p = (p + 1) % 3;
        }
    const int32_t check = state[2] * 65536 + state[1] * 256 + state[0];
    addParam("check", std::to_string(check).c_str());
}

bool HttpClient::throughProxy() const {
    const ServiceAddresses* s = services();
    return s && s->netProxy[0];
}

void HttpClient::buildRequest(bool encode) {
    parameterText.clear();
    for (size_t n = 0; n < paramNames.size(); ++n) {
        if (n) parameterText += '&';
        parameterText += paramNames[n] + "=" + (encode ? encodedValues[n] : paramValues[n]);
    }

    // Through a proxy: the absolute address as the target and the proxy's
    // credentials for the proxy alone. The Host line always names the origin.
    std::string target = path;
    std::string credentials;
    if (throughProxy()) {
        if (target.rfind("http://", 0) != 0) {
            target = "http://" + host;
            if (port != 0 && port != 80) target += ":" + std::to_string(port);
            target += path;
        }
        const ServiceAddresses* s = services();
        const size_t userLength = std::strlen(s->netProxyUser);
        if (userLength && userLength + std::strlen(s->netProxyPassword) < 200) {
            const std::string pair = std::string(s->netProxyUser) + ":" + s->netProxyPassword;
            char encoded[200];
            if (base64_encode(pair.data(), pair.size(), encoded, sizeof encoded))
                credentials = std::string("Proxy-Authorization: Basic ") + encoded + "\r\n";
        }
    }

    if (method == HTTP_POST) {
        requestText = "POST " + target + " HTTP/1.1\r\nHost: " + host +
                      "\r\nContent-Length: " + std::to_string(parameterText.size()) +
                      "\r\nConnection: close\r\n" + credentials +
                      "Content-Type: application/x-www-form-urlencoded\r\n\r\n" + parameterText;
    } else {
        requestText = "GET " + target + (parameterText.empty() ? "" : "?") + parameterText +
                      " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n" + credentials +
                      "\r\n";
    }
}

bool HttpClient::connect() {
    connectTime_ = platform::clock_tick_ms();
    connection.rawReceivedBytes = 0;
    connection.rawExpectedBytes = -1;
    connection.rawLastReceiveMs = connectTime_;
    if (throughProxy()) {
        const ServiceAddresses* s = services();
        return TcpClient::connect(s->netProxy, s->netProxyPort);
    }
    return TcpClient::connect(host.c_str(), port);
}

bool HttpClient::send(bool encode) {
    buildRequest(encode);
    sendRaw(requestText.data(), static_cast<int32_t>(requestText.size()));
    return true;
}

uint32_t HttpClient::lastProgressMs() const {
    const uint32_t lastByte = connection.rawLastReceiveMs;
    return static_cast<int32_t>(lastByte - connectTime_) > 0 ? lastByte : connectTime_;
}

uint32_t HttpClient::silenceLeftMs() const {
    const uint32_t silent = platform::clock_tick_ms() - lastProgressMs();
    return silent >= silenceLimitMs ? 0 : silenceLimitMs - silent;
}

bool HttpClient::timedOut() {
    if (state() == NET_STATE_NONE) return false;
    if (silenceLeftMs() > 0) return false;
    char line[320];
    std::snprintf(line, sizeof line, "HTTP: nothing from %s for %u s, the exchange is given up.",
                  host.c_str(), static_cast<unsigned>(silenceLimitMs / 1000));
    debug_log_line(line);
    close();
    return true;
}

HttpConnectPoll HttpClient::pollConnect(bool encode) {
    if (state() == NET_STATE_CONNECTED) {
        send(encode);
        return HTTP_CONNECT_SENT;
    }
    if (state() == NET_STATE_NONE || timedOut()) return HTTP_CONNECT_FAILED;
    return HTTP_CONNECT_WAITING;
}

bool HttpClient::replyEnded() {
    return timedOut() || state() == NET_STATE_NONE;
}

std::string HttpClient::takeReply() {
    std::string reply;
    while (NetMessage* m = connection.popReceived()) {
        const int32_t size = m->payloadLength;
        // The payload carries a terminating NUL after the reply.
        if (size > 0) reply.append(reinterpret_cast<const char*>(m->payload()), size - 1);
        NetMessage::release(m);
    }
    return http_reply_accepted(reply, host.c_str());
}

std::string http_reply_accepted(const std::string& reply, const char* from) {
    const int32_t status = http_reply_status(reply);
    char line[320];
    if (status != 0 && (status < 200 || status > 299)) {
        std::snprintf(line, sizeof line, "HTTP: %s answered with status %d, taken as a failure.",
                      from ? from : "", status);
        debug_log_line(line);
        return {};
    }
    const size_t split = reply.find("\r\n\r\n");
    if (status == 0 || split == std::string::npos) return reply;
    HttpReplyScan scan;
    scan.feed(reinterpret_cast<const uint8_t*>(reply.data()), static_cast<int64_t>(split + 4));
    if (!scan.chunked()) return reply;
    std::string body;
    if (!http_chunked_decode(reply.substr(split + 4), &body)) {
        std::snprintf(line, sizeof line, "HTTP: %s sent a broken chunked body.", from ? from : "");
        debug_log_line(line);
        return {};
    }
    // The header without its Transfer-Encoding line, with the decoded length.
    std::string header;
    size_t at = 0;
    while (at < split + 2) {
        const size_t end = reply.find('\n', at);
        const std::string field = reply.substr(at, end - at + 1);
        at = end + 1;
        if (lower(field).rfind("transfer-encoding:", 0) == 0) continue;
        header += field;
    }
    return header + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string http_reply_body(const std::string& reply) {
    const size_t at = reply.size() < 4 ? std::string::npos : reply.find("\r\n\r\n");
    if (at == std::string::npos) return "<no data>";
    return reply.substr(at + 4);
}

bool http_reply_value(const std::string& body, const char* key, std::string* value) {
    const std::string wanted = lower(key ? key : "");
    bool found = false;
    each_key_value(body, [&](const std::string& k, const std::string& v) {
        if (k != wanted) return false;
        if (value) *value = v.substr(0, REPLY_TEXT_WIDTH);
        found = true;
        return true;
    });
    return found;
}

bool http_reply_status_ok(const std::string& body) {
    bool ok = false;
    each_key_value(body, [&](const std::string& k, const std::string& v) {
        if (k == "status" && lower(v) == "ok") ok = true;
        return ok;
    });
    return ok;
}

bool http_reply_search(const std::string& text, const char* keyText, std::string* value) {
    const size_t at = text.find(keyText ? keyText : "");
    if (!keyText || !*keyText || at == std::string::npos) return false;
    const size_t from = at + std::strlen(keyText);
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string v = text.substr(from, std::min<size_t>(end - from, REPLY_TEXT_WIDTH));
    if (!v.empty() && v.back() == '\r') v.pop_back();
    if (value) *value = v;
    return true;
}

std::string http_reply_to_game(const std::string& text, const char* key) {
    std::string converted = text;
    const std::string k = lower(key ? key : "");
    if (ends_with(k, "_ru") || ends_with(k, "_ru:") || ends_with(k, "_ua") || ends_with(k, "_ua:"))
        charset_utf8_to_game(converted.data());
    else
        charset_latin1_to_game(converted.data());
    return std::string(converted.c_str());
}

std::string http_reply_error_text(const std::string& reply, int language) {
    std::vector<const char*> keys;
    if (language == 0) keys.push_back("error_fi:");
    if (language == 2) keys.push_back("error_ru:");
    if (language == 3) keys.push_back("error_ua:");
    keys.push_back("error_en:");
    keys.push_back("error:");
    for (const char* key : keys) {
        std::string value;
        if (http_reply_search(reply, key, &value)) return http_reply_to_game(trimmed(value), key);
    }
    return {};
}

std::string http_reply_info_text(const std::string& body, int language) {
    const char* key = language == 0   ? "info_fi"
                      : language == 2 ? "info_ru"
                      : language == 3 ? "info_ua"
                                      : "info_en";
    std::string value;
    if (http_reply_value(body, key, &value)) return http_reply_to_game(value, key);
    if (http_reply_value(body, "info_en", &value)) return http_reply_to_game(value, "info_en");
    return {};
}
