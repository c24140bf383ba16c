// The extra data files a host announces (TEXT_LIST_MSG): the client keeps
// one entry per file with the place its downloaded copy goes, marks the
// ones it already has, and gives the loaders the copy of a file that came
// from the host.
#include <cstring>
#include <strings.h>

#include "core/additional_game_data_file.h"
#include "core/byte_reader.h"
#include "core/dyn_string.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/sha1.h"
#include "core/string_list.h"
#include "net/messages/lobby_messages.h"
#include "net/net_message.h"
#include "netplay/game_client.h"
#include "platform/file_sync.h"

namespace {

constexpr size_t DATA_FILE_NAME_MAX = 200;

const char* text_of(StringList& list, int32_t index) {
    DynString* s = list.at(index);
    return s && s->text ? s->text : "";
}

// A name the host may announce: a path inside the installation, never
// leaving it.
bool announced_name_ok(const char* name) {
    if (!name[0] || std::strlen(name) > DATA_FILE_NAME_MAX) return false;
    if (name[0] == '.' || name[0] == '/' || name[0] == '\\') return false;
    return !std::strchr(name, ':') && !std::strstr(name, "..");
}

// The local name made bare: no folder of any kind survives, and a name
// that is only dots is refused (empty result).
std::string bare_name(const char* name) {
    std::string out;
    for (const char* p = name; *p && out.size() < DATA_FILE_NAME_MAX; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        out += c == '\\' || c == '/' || c == ':' || c < 0x20 ? '_' : static_cast<char>(c);
    }
    if (out.find_first_not_of('.') == std::string::npos) return std::string();
    return out;
}

std::string slashed(const char* name) {
    std::string out(name ? name : "");
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

bool file_has_digest(const char* path, const char* sha1) {
    DynString digest;
    return sha1 && sha1[0] && file_sha1_hex(path, digest) && digest.text &&
           strcasecmp(digest.text, sha1) == 0;
}

} // namespace

void GameClient::freeDataFiles() {
    for (AdditionalGameDataFile* e : dataFiles)
        delete e;
    dataFiles.clear();
}

void GameClient::onTextList(NetMessage* m) {
    ByteSpan span;
    const int32_t read = text_list_read(m->payload(), m->payloadLength, &span);
    if (read != MESSAGE_OK) {
        // A list not in fours is told to the host; one that does not read
        // at all is dropped.
        const size_t at = frame_to_payload(12);
        if (read == MESSAGE_BAD_COUNT && static_cast<size_t>(m->payloadLength) >= at + 4) {
            const int32_t texts = static_cast<int32_t>(load_le32(m->payload() + at));
            if (texts > 0 && texts % 4 != 0) sendDownloadFailed(1);
        }
        return;
    }
    StringList list;
    if (!list.deserialize(span.data, static_cast<int64_t>(span.size))) return;
    const int32_t count = list.items.count;
    freeDataFiles();
    for (int32_t i = 0; i + 3 < count; i += 4) {
        const char* fileName = text_of(list, i);
        const std::string local = bare_name(text_of(list, i + 1));
        if (!announced_name_ok(fileName) || local.empty()) continue;
        auto* e = new AdditionalGameDataFile;
        e->setFileName(fileName);
        e->setTempPath(data_temp_path(("/" + local).c_str()).c_str());
        e->setUrl(text_of(list, i + 2));
        e->setSha1(text_of(list, i + 3));
        const std::string installed = resolve_content_path(fileName);
        if (file_has_digest(installed.c_str(), e->sha1.text)) {
            // The installation has it: a copy of an earlier game goes.
            e->present = 1;
            if (file_exists(e->tempPath.text)) platform::file_remove(e->tempPath.text);
        } else if (file_has_digest(e->tempPath.text, e->sha1.text)) {
            e->present = 1;
        }
        dataFiles.push_back(e);
    }
    if (g_clientDataFilesChanged) g_clientDataFilesChanged(this, false);
}

const char* GameClient::findDownloadedFile(const char* name) {
    if (!name || !name[0]) return nullptr;
    const std::string wanted = slashed(name);
    for (AdditionalGameDataFile* e : dataFiles) {
        if (strcasecmp(slashed(e->fileName.text).c_str(), wanted.c_str()) != 0) continue;
        // Only a copy that still is what the host announced.
        if (file_has_digest(e->tempPath.text, e->sha1.text)) return e->tempPath.text;
    }
    return nullptr;
}
