#include "online/host_list_requests.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/additional_game_data_file.h"
#include "core/atomic_file.h"
#include "core/net_host_address.h"
#include "core/sha1.h"
#include "core/version_number.h"
#include "online/host_list.h"
#include "online/http_client.h"
#include "online/network_game_info.h"
#include "online/service_locator.h"

std::vector<NetworkGameInfo*> g_fetchedHostList;
std::string g_hostListInfo;

namespace {

std::string reply_text(const char* reply, int32_t length) {
    return reply && length > 0 ? std::string(reply, static_cast<size_t>(length)) : std::string();
}

bool lowered_equals(const std::string& a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// The header's Content-Length, -1 when it names none.
int64_t content_length(const std::string& header) {
    size_t at = 0;
    while (at < header.size()) {
        size_t end = header.find('\n', at);
        if (end == std::string::npos) end = header.size();
        const std::string line = header.substr(at, end - at);
        const size_t colon = line.find(':');
        if (colon != std::string::npos && lowered_equals(line.substr(0, colon), "content-length")) {
            char* stop = nullptr;
            const long long n = std::strtoll(line.c_str() + colon + 1, &stop, 10);
            return n >= 0 ? n : -1;
        }
        at = end + 1;
    }
    return -1;
}

const char* text_of(const DynString& d) {
    return d.text ? d.text : "";
}

} // namespace

void fetched_host_list_clear() {
    for (NetworkGameInfo* row : g_fetchedHostList)
        delete row;
    g_fetchedHostList.clear();
}

void host_list_form(HttpClient* client, int32_t protocol) {
    if (protocol != 0 && protocol != 1) return;
    client->clearParams();
    client->method = HTTP_POST;
    if (protocol == 1) {
        client->addParam("mode", "servers");
        client->addParam("tunn", "Anonymous");
        client->addParam("slsn", "Anonymous");
        client->addParam("print", "print_r");
    } else {
        client->addParam("operation", "list");
        client->addParam("ver", HOST_LIST_VERSION);
    }
}

void locator_request_prepare(HttpClient* client) {
    client->clearParams();
    client->method = HTTP_POST;
    client->addParam("operation", "host");
}

int locator_reply_store(const char* reply, int32_t length, ServiceAddresses* addresses) {
    const std::string body = http_reply_body(reply_text(reply, length));
    std::string host, page, value;
    long port = 0, protocol = -1;
    bool hasHost = http_reply_value(body, "host", &host);
    bool hasPage = http_reply_value(body, "page", &page);
    bool hasPort = false, hasProtocol = false;
    char* end = nullptr;
    if (http_reply_value(body, "port", &value)) {
        port = std::strtol(value.c_str(), &end, 10);
        hasPort = !value.empty() && !*end && port >= 1 && port <= 65535;
    }
    if (http_reply_value(body, "protocol", &value)) {
        protocol = std::strtol(value.c_str(), &end, 10);
        hasProtocol = !value.empty() && !*end && (protocol == 0 || protocol == 1);
    }
    // The reply names the host the list is then fetched from: only a plain
    // host name or address is taken.
    hasHost = hasHost && service_host_name_valid(host);
    hasPage = hasPage && page.size() < SERVICE_TEXT_SIZE;
    if (!hasHost || !hasPort || !hasPage || !hasProtocol || !addresses) return 0;
    std::snprintf(addresses->netHost, SERVICE_TEXT_SIZE, "%s", host.c_str());
    std::snprintf(addresses->netHostPage, SERVICE_TEXT_SIZE, "%s", page.c_str());
    addresses->netHostPort = static_cast<int32_t>(port);
    addresses->serviceProtocol = static_cast<int32_t>(protocol);
    addresses->serviceLocated = 1;
    return 1;
}

namespace {

// The list reply being read in steps, with the reply it reads.
std::unique_ptr<HostListReader> g_listReader;

} // namespace

void host_list_reply_abandon() {
    g_listReader.reset();
}

int32_t host_list_reply_step(const char* reply, int32_t length, bool joinLocal, int language,
                             std::string* errorText, uint32_t budgetMs) {
    if (!g_listReader) {
        fetched_host_list_clear();
        g_hostListInfo.clear();
        if (errorText) errorText->clear();
        if (!reply) return HOST_LIST_READ_FAILED;
        g_listReader = std::make_unique<HostListReader>(reply_text(reply, length), joinLocal);
    }
    if (!g_listReader->step(budgetMs)) return HOST_LIST_READ_MORE;
    g_fetchedHostList = g_listReader->takeRows();
    const bool ok = g_listReader->ok;
    g_listReader.reset();
    const std::string text = reply_text(reply, length);
    g_hostListInfo = http_reply_info_text(http_reply_body(text), language);
    if (!ok && errorText) *errorText = http_reply_error_text(text, language);
    return ok ? HOST_LIST_READ_OK : HOST_LIST_READ_FAILED;
}

bool host_list_reply_read(const char* reply, int32_t length, bool joinLocal, int language,
                          std::string* errorText) {
    host_list_reply_abandon();
    int32_t read;
    while ((read = host_list_reply_step(reply, length, joinLocal, language, errorText,
                                        UINT32_MAX)) == HOST_LIST_READ_MORE) {
    }
    return read == HOST_LIST_READ_OK;
}

int32_t host_player_page_read(NetworkGameInfo* row, const char* reply, int32_t length) {
    if (!row) return HOST_PAGE_NO_REPLY;
    row->playerTexts.clear();
    const std::string text = reply_text(reply, length);
    const size_t split = text.find("\r\n\r\n");
    if (!reply || split == std::string::npos) return HOST_PAGE_NO_REPLY;
    const std::string body = text.substr(split + 4);
    if (body.empty()) return HOST_PAGE_EMPTY;
    size_t at = 0;
    while (at < body.size()) {
        size_t end = body.find('\n', at);
        if (end == std::string::npos) end = body.size();
        std::string line = body.substr(at, std::min<size_t>(end - at, 200));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t mark = line.find("] ");
        const std::string name = mark == std::string::npos
                                     ? std::string()
                                     : http_reply_to_game(line.substr(mark + 2), "player");
        row->addPlayerText(name.c_str());
        at = end + 1;
    }
    return HOST_PAGE_READ;
}

std::string listing_min_version(const char* current, bool newVersionOnly, const char* floor) {
    const char* now = current ? current : "";
    if (newVersionOnly) return (!*now || version_compare(now, floor) < 0) ? floor : now;
    return (*now && version_compare(now, floor) >= 0) ? std::string() : std::string(now);
}

std::string additional_data_address(const AdditionalGameDataFile& entry, const char* recordsHost) {
    const char* url = text_of(entry.url);
    if (std::strncmp(url, "http:", 5) == 0) return url;
    return std::string("http://") + (recordsHost ? recordsHost : "") +
           "/provetrki2/AdditionalGameData/" + url;
}

bool additional_data_name_bare(const char* name) {
    if (!name || !*name || std::strlen(name) > 100 || name[0] == '.') return false;
    for (const char* c = name; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u < 32 || std::strchr("/\\:*?\"<>|", u)) return false;
    }
    return std::strstr(name, "..") == nullptr;
}

bool additional_data_name_inside(const char* name) {
    if (!name || !*name || std::strlen(name) > 200) return false;
    if (name[0] == '.' || name[0] == '/' || name[0] == '\\') return false;
    for (const char* c = name; *c; ++c)
        if (static_cast<unsigned char>(*c) < 32 || *c == ':') return false;
    return std::strstr(name, "..") == nullptr;
}

int32_t additional_data_store(const AdditionalGameDataFile& entry, const char* reply,
                              int32_t length) {
    // The announced name is the one the loaders ask for (it may name a
    // folder of the installation); the copy itself goes under a bare name.
    const char* local = text_of(entry.tempPath);
    const char* slash = std::strrchr(local, '/');
    if (!additional_data_name_inside(text_of(entry.fileName)) ||
        !additional_data_name_bare(slash ? slash + 1 : local))
        return ADDITIONAL_DATA_BAD_NAME;
    const char* url = text_of(entry.url);
    if (std::strncmp(url, "http:", 5) != 0 && !additional_data_name_bare(url))
        return ADDITIONAL_DATA_BAD_NAME;
    const std::string text = reply_text(reply, length);
    const size_t split = text.find("\r\n\r\n");
    const bool statusOk =
        text.rfind("HTTP/1.", 0) == 0 && text.size() > 12 && text.compare(8, 5, " 200 ") == 0;
    if (!statusOk || split == std::string::npos || split + 4 >= text.size())
        return ADDITIONAL_DATA_BAD_REPLY;
    const size_t bodySize = text.size() - split - 4;
    if (static_cast<int64_t>(bodySize) > ADDITIONAL_DATA_LIMIT) return ADDITIONAL_DATA_TOO_LARGE;
    const int64_t announced = content_length(text.substr(0, split));
    if (announced >= 0 && announced != static_cast<int64_t>(bodySize))
        return ADDITIONAL_DATA_WRONG_LENGTH;
    SHA1 digest;
    digest.addBytes(text.data() + split + 4, bodySize);
    uint32_t words[5];
    if (!digest.finish(words)) return ADDITIONAL_DATA_WRONG_SHA1;
    char hex[41];
    for (int i = 0; i < 5; ++i)
        std::snprintf(hex + 8 * i, 9, "%08x", words[i]);
    std::string expected = text_of(entry.sha1);
    for (char& c : expected)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (expected != hex) return ADDITIONAL_DATA_WRONG_SHA1;
    const char* path = text_of(entry.tempPath);
    if (!*path || atomic_write_file(path, text.data() + split + 4, bodySize) != 0)
        return ADDITIONAL_DATA_WRITE_FAILED;
    return ADDITIONAL_DATA_STORED;
}
