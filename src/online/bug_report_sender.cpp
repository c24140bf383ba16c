/*
 * Uploads a file as a series of POST requests, driven by a state that step moves on. start checks
 * the file and resets the counters; each step then composes and connects, polls the connection, or
 * reads the reply. The id from one reply goes out with the next chunk, and bytesSent, advanced in
 * composeChunk, decides whether another chunk follows. Until start succeeds, step does nothing.
 */
#include "online/bug_report_sender.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/file_utils.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "platform/text_file.h"

const char BUG_REPORT_TARGET[] = "/provetrki2/VT_report/VT_report.php";

namespace {

constexpr int32_t TEXT_SERVER_RESPONSE_ERROR = 298;
constexpr int32_t TEXT_CONNECT_FAILED = 299;
constexpr size_t NAME_LIMIT = 199;
constexpr size_t PATH_LIMIT = 259;
constexpr size_t INFO_LIMIT = 199;
const char REPORT_VERSION[] = "v1.9.3 XP";

int language() {
    return g_textTable ? g_textTable->language : 0;
}

} // namespace

BugReportSender::BugReportSender() {
    client.method = HTTP_POST;
}

bool BugReportSender::start(const char* path, const char* senderName) {
    // A refused call returns before any field is touched, so the running upload goes on
    // undisturbed.
    if (state != BUG_REPORT_IDLE && state != BUG_REPORT_DONE && state != BUG_REPORT_FAILED)
        return false;
    statusText.clear();
    infoText.clear();
    fileSize = bytesSent = reportId = 0;
    name = std::string(senderName ? senderName : "").substr(0, NAME_LIMIT);
    filePath = std::string(path ? path : "").substr(0, PATH_LIMIT);
    const int64_t size = filePath.empty() ? -1 : file_size(filePath.c_str());
    // The upper limit of 16 MiB also keeps the size and the offsets within int32_t.
    if (size <= 0 || size > BUG_REPORT_FILE_LIMIT) {
        state = BUG_REPORT_FAILED;
        return false;
    }
    fileSize = static_cast<int32_t>(size);
    state = BUG_REPORT_SEND_CHUNK;
    return true;
}

bool BugReportSender::composeChunk() {
    client.clearParams();
    const ServiceAddresses* s = g_settings ? &g_settings->services : nullptr;
    if (!s || !s->netReportHost[0]) return false;
    client.host = s->netReportHost;
    client.port = s->netReportPort;
    client.path = s->netReportPage[0] ? std::string(s->netReportPage)
                                      : "http://" + client.host + BUG_REPORT_TARGET;
    client.method = HTTP_POST;
    client.addParam("id", std::to_string(reportId).c_str());
    client.addParam("name", name.c_str());
    client.addParam("ver", REPORT_VERSION);

    FILE* file = platform::binary_file_open(filePath.c_str(), "rb");
    if (!file) return false;
    // An id of 0 means that no report is open yet, which selects the small first chunk.
    const int32_t wanted = reportId == 0 ? BUG_REPORT_FIRST_CHUNK : BUG_REPORT_CHUNK;
    std::vector<char> chunk(static_cast<size_t>(wanted));
    size_t got = 0;
    // The file is opened anew for each chunk and read from bytesSent; the last chunk is usually
    // shorter than wanted.
    if (std::fseek(file, bytesSent, SEEK_SET) == 0)
        got = std::fread(chunk.data(), 1, chunk.size(), file);
    std::fclose(file);
    // Nothing read, as when the file has shrunk since start, fails the upload instead of sending
    // an empty chunk.
    if (got == 0) return false;
    const int32_t from = bytesSent;
    // The offset moves before the chunk is sent, so calling this again would compose the next
    // chunk, not repeat this one.
    bytesSent += static_cast<int32_t>(got);
    if (!client.addParamBase64("data", chunk.data(), got)) return false;
    // A file of 30000 bytes goes as "1" for bytes 0 to 1023, "2" up to 21503 and "3" for the rest.
    // A file that fits the first chunk is sent with "1" alone.
    client.addParam("report", from == 0 ? "1" : bytesSent < fileSize ? "2" : "3");
    client.addCheckParam();
    return true;
}

int32_t BugReportSender::readReply(const std::string& reply) {
    if (reply.empty()) {
        statusText = get_text(TEXT_SERVER_RESPONSE_ERROR);
        return -1;
    }
    const std::string body = http_reply_body(reply);
    if (body.find("status=ok") != std::string::npos) {
        const size_t at = body.find("id:");
        const long id =
            at == std::string::npos ? 0 : std::strtol(body.c_str() + at + 3, nullptr, 10);
        const int lang = language();
        std::vector<const char*> keys;
        // The player's language is tried first and English last; language 1 has only the English
        // key.
        if (lang == 0) keys.push_back("info_fi:");
        if (lang == 2) keys.push_back("info_ru:");
        if (lang == 3) keys.push_back("info_ua:");
        keys.push_back("info_en:");
        for (const char* key : keys) {
            std::string value;
            if (http_reply_search(reply, key, &value)) {
                // For a value of blanks alone the search gives npos, and erase then clears it all.
                value.erase(0, value.find_first_not_of(' '));
                infoText = http_reply_to_game(value, key).substr(0, INFO_LIMIT);
                break;
            }
        }
        // A missing id reads as 0 and fails like any other outside 1 to 1000, even with an ok
        // status.
        return id >= 1 && id <= 1000 ? static_cast<int32_t>(id) : -1;
    }
    const std::string error = http_reply_error_text(reply, language());
    statusText = error.empty() ? get_text(TEXT_SERVER_RESPONSE_ERROR) : error;
    return -1;
}

void BugReportSender::step() {
    switch (state) {
    case BUG_REPORT_SEND_CHUNK:
        if (!composeChunk()) {
            // composeChunk sets no text of its own, so its failures are shown as a failed
            // connection.
            if (statusText.empty()) statusText = get_text(TEXT_CONNECT_FAILED);
            state = BUG_REPORT_FAILED;
            return;
        }
        client.connect();
        state = BUG_REPORT_CONNECTING;
        return;
    case BUG_REPORT_CONNECTING:
        if (const HttpConnectPoll poll = client.pollConnect(); poll == HTTP_CONNECT_SENT) {
            state = BUG_REPORT_AWAITING;
        } else if (poll == HTTP_CONNECT_FAILED) {
            statusText = get_text(TEXT_CONNECT_FAILED);
            state = BUG_REPORT_FAILED;
        }
        return;
    case BUG_REPORT_AWAITING: {
        client.timedOut();
        // The reply is taken only once the connection has ended; until then later steps look
        // again.
        if (client.state() != NET_STATE_NONE) return;
        const int32_t result = readReply(client.takeReply());
        if (result <= 0) {
            state = BUG_REPORT_FAILED;
            return;
        }
        reportId = result;
        // Since bytesSent already includes the answered chunk, reaching fileSize means the whole
        // file was accepted.
        state = bytesSent < fileSize ? BUG_REPORT_SEND_CHUNK : BUG_REPORT_DONE;
        return;
    }
    default:
        return;
    }
}

BugReportSender* (*g_bugReportSenderFactory)() = nullptr;

// The default sender is made with new, and the caller takes ownership.
BugReportSender* bug_report_sender_create() {
    return g_bugReportSenderFactory ? g_bugReportSenderFactory() : new BugReportSender();
}
