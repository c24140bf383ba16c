/*
 * Hashes the override text or the content of an id file with FNV-1a over a fixed salt followed by
 * the text. The sources are tried in order and the first non-zero result wins, so 0 is reserved
 * for "no id" and a hash that happens to be 0 is returned as 1.
 */
#include "platform/machine_id.h"

#include "platform/text_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// Salting keeps the number from matching hashes of the id made elsewhere.
constexpr char MACHINE_ID_SALT[] = "Talvero/ProVetrki2/volume";

uint32_t fnv1a(uint32_t h, const void* data, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 16777619u;
    }
    return h;
}

} // namespace

uint32_t machine_id_from_file(const char* path) {
    FILE* f = path ? binary_file_open(path, "rb") : nullptr;
    if (!f) return 0;
    char id[256];
    size_t n = std::fread(id, 1, sizeof id - 1, f);
    std::fclose(f);
    // Without this trim, a file holding "abc" and a line end would give another number than the
    // override text "abc".
    while (n > 0 && (id[n - 1] == '\n' || id[n - 1] == '\r' || id[n - 1] == ' '))
        --n;
    if (n == 0) return 0;
    uint32_t h = fnv1a(2166136261u, MACHINE_ID_SALT, sizeof MACHINE_ID_SALT - 1);
    h = fnv1a(h, id, n);
    return h != 0 ? h : 1;
}

uint32_t machine_id_from_text(const char* text) {
    size_t n = text ? std::strlen(text) : 0;
    if (n == 0) return 0;
    char* end = nullptr;
    unsigned long long number = std::strtoull(text, &end, 0);
    // strtoull also takes leading spaces and signs, so the first character must be a digit. "0x10"
    // gives 16, while "0" and "4294967296" fall through to the hash.
    if (end && *end == '\0' && text[0] >= '0' && text[0] <= '9' && number != 0 &&
        number <= 0xFFFFFFFFull)
        return static_cast<uint32_t>(number);
    uint32_t h = fnv1a(2166136261u, MACHINE_ID_SALT, sizeof MACHINE_ID_SALT - 1);
    h = fnv1a(h, text, n);
    return h != 0 ? h : 1;
}

uint32_t machine_id() {
    uint32_t id = machine_id_from_text(std::getenv(MACHINE_ID_ENV));
    if (id != 0) return id;
    id = machine_id_from_file("/etc/machine-id");
    if (id == 0) id = machine_id_from_file("/var/lib/dbus/machine-id");
    return id;
}

} // namespace platform
