/*
 * Carries a cup through loading and saving as opaque bytes. deserialize checks only the size and
 * version at the front and keeps the whole blob; serialize hands it back. Players are held in
 * memory only and never reach the blob.
 */
#include "career/cup_standin.h"

#include "core/byte_reader.h"
#include "core/random.h"

Cup* g_teamInfo = nullptr;
Cup* g_currentCup = nullptr;

namespace {

constexpr int32_t kCupHeaderSize = 8; // total size and version

bool known_cup_version(int32_t version) {
    return version == 0 || version == 1 || version == 10;
}

} // namespace

Cup::Cup() {
    for (uint8_t& v : randomTable)
        v = static_cast<uint8_t>(random_int(101));
}
Cup::~Cup() = default;

std::vector<uint8_t> Cup::serialize(bool compact, int version, int bagFormat) const {
    (void)bagFormat;
    // Once a blob is held, the compact and version arguments have no effect.
    if (!blob_.empty()) return blob_;
    ByteWriter out;
    out.i32(kCupHeaderSize);
    out.i32(compact ? 10 : version);
    return out.data();
}

int Cup::deserialize(const void* blob, int32_t* size) {
    changed = 0;
    if (!size) return -1;
    int32_t available = *size;
    *size = 0;
    if (!blob || available < kCupHeaderSize) return -1;
    ByteReader in(blob, static_cast<size_t>(available));
    int32_t total = in.i32();
    int32_t version = in.i32();
    // With 20 bytes available, totals of 7 and 21 are both refused while *size is still 0.
    if (total < kCupHeaderSize || total > available) return -1;
    *size = total;
    if (!known_cup_version(version)) return -1;
    const uint8_t* bytes = static_cast<const uint8_t*>(blob);
    blob_.assign(bytes, bytes + total);
    namesConverted = 0;
    return 0;
}

void Cup::clearPlayers() {
    players.clear();
}
void Cup::clearRaces() {}
void Cup::clearTeams() {}

void Cup::convertNamesToGameCharset() {
    namesConverted = 1;
}

CupPlayer* Cup::findPlayerById(int32_t id) {
    for (CupPlayer& p : players)
        if (p.id == id) return &p;
    return nullptr;
}
