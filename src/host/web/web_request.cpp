/*
 * Reads a received HTTP request into a WebRequest and builds the complete byte replies that go
 * back. Parsing resets the object, takes the request line, then the few headers the server uses,
 * and last the body as far as it has arrived. The query and form helpers work on the target and
 * body that parsing stored. The reply builders put together header text and body, and raw_reply
 * wraps the bytes in a new NetMessage marked to close the connection after sending.
 */
#include "host/web/web_request.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/charset.h"
#include "net/http_request_end.h"
#include "net/net_message.h"

namespace {

constexpr size_t HEADER_FIELD_MAX = 199;

// Line ends count as blanks too; a text of blanks only gives an empty string, because the second
// loop stops at a.
std::string trim(const std::string& text) {
    size_t a = 0, b = text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (a < b && blank(text[a]))
        ++a;
    while (b > a && blank(text[b - 1]))
        --b;
    return text.substr(a, b - a);
}

// Folds the letters A to Z only, independent of the locale, which is enough for HTTP header names
// and fixed words.
bool same_text_any_case(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The message is allocated here and handed to the caller. headerLength is the real header size for
// the 200 reply; the other replies pass 0.
NetMessage* raw_reply(const std::string& bytes, int32_t headerLength) {
    auto* m = new NetMessage(static_cast<int32_t>(bytes.size()));
    if (!bytes.empty()) std::memcpy(m->payload(), bytes.data(), bytes.size());
    m->raw = 1;
    m->closeAfterSend = 1;
    m->httpHeaderLength = headerLength;
    return m;
}

// Each header ends in CR LF, so the block can be placed between other header lines; the blank line
// that ends the header must come after it.
constexpr char SAFETY_HEADERS[] = "X-Content-Type-Options: nosniff\r\nX-Frame-Options: DENY\r\n"
                                  "Cache-Control: no-store\r\n";

} // namespace

void WebRequest::parse(const NetMessage* message) {
    *this = WebRequest();
    if (!message || !message->raw || message->httpHeaderLength <= 0) return;
    parse(message->payload(), message->payloadLength, message->httpHeaderLength);
}

void WebRequest::parse(const uint8_t* bytes, int32_t length, int32_t header) {
    *this = WebRequest();
    // The header must lie wholly inside the received bytes, since the text copy below reads that
    // many.
    if (!bytes || header <= 0 || header > length) return;
    // Set before the method is known: a header of 3 bytes or fewer counts as parsed but keeps
    // HTTP_OTHER.
    parsed = 1;
    headerLength = header;
    if (header <= 3) return;
    const std::string text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(header));
    size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        // Lines are split at the line feed, so both CR LF and a bare line feed are accepted.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first) {
            first = false;
            if (line.rfind("GET", 0) == 0)
                method = HTTP_GET;
            else if (line.rfind("POST", 0) == 0)
                method = HTTP_POST;
            else if (line.rfind("HEAD", 0) == 0)
                method = HTTP_HEAD;
            // The target is what stands between the first run of spaces and the next space: "GET
            // /a?b=1 HTTP/1.1" gives "/a?b=1". Without a second space it is the rest of the line.
            const size_t a = line.find(' ');
            if (a != std::string::npos) {
                size_t b = a;
                while (b < line.size() && line[b] == ' ')
                    ++b;
                const size_t c = line.find(' ', b);
                target = line.substr(b, c == std::string::npos ? std::string::npos : c - b);
            }
            continue;
        }
        // The blank line ends the headers.
        if (line.empty()) break;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = trim(line.substr(0, std::min(colon, HEADER_FIELD_MAX)));
        // Trimmed before it is cut, so leading blanks do not use up the 199 characters. Longer
        // values are shortened, not refused.
        const std::string value = trim(line.substr(colon + 1)).substr(0, HEADER_FIELD_MAX);
        if (name == "Connection" && same_text_any_case(value, "keep-alive")) {
            keepAlive = 1;
        } else if (same_text_any_case(name, "Host") && !value.empty()) {
            host = value;
        } else if (same_text_any_case(name, "Authorization") && value.size() > 6 &&
                   same_text_any_case(value.substr(0, 6), "Basic ")) {
            credentials = trim(value.substr(6));
        } else if (same_text_any_case(name, "Origin")) {
            origin = value;
        } else if (same_text_any_case(name, "Referer")) {
            referer = value;
        }
    }
    // One reader of Content-Length serves the transport and this parser.
    contentLength = http_content_length(bytes, header);
    if (contentLength > 0 && length >= header) {
        const int64_t available = static_cast<int64_t>(length) - header;
        // The body may not have arrived in full, so the smaller of the announced and available
        // sizes is taken: 500 announced with 120 present gives 120. contentLength keeps the
        // announced number.
        const int64_t take = contentLength < available ? contentLength : available;
        body.assign(reinterpret_cast<const char*>(bytes) + header, static_cast<size_t>(take));
        // The body ends at the first null byte, so it can be shorter than contentLength.
        const size_t nul = body.find('\0');
        if (nul != std::string::npos) body.resize(nul);
    }
}

std::string http_query_value(const std::string& target, const char* name, size_t maxLength) {
    const std::string key = std::string(name) + "=";
    const size_t at = target.find(key);
    if (at == std::string::npos) return std::string();
    // The length limit applies before the cut at '&' or a space, and the value is returned as
    // sent, without decoding.
    std::string value = target.substr(at + key.size(), maxLength);
    const size_t cut = value.find_first_of("& ");
    if (cut != std::string::npos) value.resize(cut);
    return value;
}

bool http_form_field(const std::string& body, const char* name, std::string* value) {
    size_t pos = 0;
    // With "<=", an empty body or a trailing '&' gives one more empty field, which has no '=' and
    // is skipped; the next step then moves pos past the end.
    while (pos <= body.size()) {
        size_t end = body.find('&', pos);
        if (end == std::string::npos) end = body.size();
        const std::string field = body.substr(pos, end - pos);
        const size_t eq = field.find('=');
        // The length test makes the name match whole, and the value starts after the first '=', so
        // it may contain further ones.
        if (eq != std::string::npos && field.compare(0, eq, name) == 0 && eq == std::strlen(name)) {
            const std::string raw = field.substr(eq + 1);
            // The extra byte keeps the buffer non-empty even for an empty value.
            std::vector<char> out(raw.size() + 1);
            int n = 0;
            // The first field of that name decides: if it does not decode, later ones are not
            // tried.
            if (!url_decode(raw.c_str(), raw.size(), out.data(), out.size(), &n)) return false;
            value->assign(out.data(), static_cast<size_t>(n));
            return true;
        }
        pos = end + 1;
    }
    return false;
}

NetMessage* http_ok_reply(const char* contentType, const std::string& body) {
    // The fixed header parts take about 160 bytes, which leaves the rest for contentType. The body
    // is appended outside this buffer, so its size is not bound by it.
    char head[320];
    std::snprintf(head, sizeof head,
                  "HTTP/1.1 200 OK\r\nContent-Type: %s\r\nConnection: close\r\n%s"
                  "Content-Length: %d\r\n\r\n",
                  contentType, SAFETY_HEADERS, static_cast<int>(body.size()));
    const std::string bytes = std::string(head) + body;
    return raw_reply(bytes, static_cast<int32_t>(std::strlen(head)));
}

NetMessage* http_redirect_reply(const char* location) {
    const std::string bytes = std::string("HTTP/1.1 302 Found\r\nLocation: ") + location +
                              "\r\nConnection: close\r\n" + SAFETY_HEADERS +
                              "Content-Length: 0\r\n\r\n";
    return raw_reply(bytes, 0);
}

NetMessage* http_unauthorized_reply() {
    // The WWW-Authenticate header makes a browser ask for a name and password, which come back in
    // the Authorization header that parse keeps as credentials.
    const std::string bytes = std::string("HTTP/1.1 401 Not authorized\r\nWWW-Authenticate: Basic "
                                          "realm=\"Pro Vetrki 2\"\r\nConnection: close\r\n") +
                              SAFETY_HEADERS + "Content-Length: 0\r\n\r\n";
    return raw_reply(bytes, 0);
}

std::string http_status_bytes(int32_t status, const char* reason) {
    // Holds the header and the body, and reason appears in both, so it has to stay below about 100
    // characters to fit. The line feed added to the body is included in Content-Length.
    char text[400];
    const std::string body = std::string(reason) + "\n";
    std::snprintf(text, sizeof text,
                  "HTTP/1.1 %d %s\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: "
                  "close\r\n%sContent-Length: %d\r\n\r\n%s",
                  status, reason, SAFETY_HEADERS, static_cast<int>(body.size()), body.c_str());
    return text;
}

NetMessage* http_status_reply(int32_t status, const char* reason) {
    return raw_reply(http_status_bytes(status, reason), 0);
}
