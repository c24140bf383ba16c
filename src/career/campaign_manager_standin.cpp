/*
 * Checks the 24-byte header of a profile block and keeps the whole block in block_, which from
 * then on takes precedence: serialize returns it and profileCount reads its header. Before a
 * successful read, serialize builds a block without profiles and profileCount uses the players
 * list.
 */
#include "career/campaign_manager_standin.h"

#include "career/campaign_player_standin.h"
#include "core/byte_reader.h"
#include "core/debug_log.h"
#include "records/records.h"

namespace {

constexpr int32_t kBlockHeaderSize = 24;
constexpr int32_t kBlockVersion = 1;

} // namespace

CampaignManager::CampaignManager() = default;

CampaignManager::~CampaignManager() {
    for (int32_t i = 0; i < players.count; ++i)
        delete static_cast<CampaignPlayer*>(players.itemAt(i));
    players.clear();
}

CampaignPlayer* CampaignManager::findPlayerById(int32_t id) {
    for (int32_t i = 0; i < players.count; ++i) {
        auto* player = static_cast<CampaignPlayer*>(players.itemAt(i));
        if (player && player->id == id) return player;
    }
    return nullptr;
}

std::vector<uint8_t> CampaignManager::serialize() {
    dirty = 0;
    if (!block_.empty()) return block_;
    ByteWriter out;
    // Header only: size 24, version 1, two zeros, the saved current id and a count of 0.
    out.i32(kBlockHeaderSize);
    out.i32(kBlockVersion);
    out.i32(0);
    out.i32(0);
    out.i32(savedCurrentId);
    out.i32(0);
    return out.data();
}

bool CampaignManager::deserialize(const void* block, int32_t* availableLength) {
    int32_t available = availableLength ? *availableLength : -1;
    if (!block || (available != -1 && available < 4)) {
        if (availableLength) *availableLength = 0;
        return false;
    }
    // The stand-in keeps the bytes, so it needs to know how many there are.
    if (available == -1) return false;
    ByteReader in(block, static_cast<size_t>(available));
    int32_t total = in.i32();
    int32_t version = in.i32();
    // The size includes the header, so 24 is the least. One above the given length would make the
    // copy below read past the buffer.
    if (!in.ok() || total < kBlockHeaderSize || total > available) return false;
    *availableLength = total;
    // The length is stored before this test, so the caller learns the size even of a block refused
    // as too new.
    if (version > kBlockVersion) {
        debug_log_line("ERROR: Campaign manager saved with newer version");
        return false;
    }
    in.skip(8);
    int32_t currentId = in.i32();
    int32_t count = in.i32();
    if (!in.ok() || count < 0) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(block);
    // Members change only from here on, so a refused block leaves the earlier state as it was.
    block_.assign(bytes, bytes + total);
    savedCurrentId = currentId;
    dirty = 0;
    return true;
}

bool CampaignManager::needsSave() const {
    if (dirty) return true;
    for (int32_t i = 0; i < players.count; ++i) {
        auto* player = static_cast<CampaignPlayer*>(const_cast<List&>(players).itemAt(i));
        if (player && player->dirty) return true;
    }
    return false;
}

int32_t CampaignManager::profileCount() const {
    if (block_.size() < static_cast<size_t>(kBlockHeaderSize)) return players.count;
    ByteReader in(block_.data(), block_.size());
    // The profile count is the sixth 32-bit field, at byte 20.
    in.skip(20);
    return in.i32();
}

void CampaignManager::syncRecords() {
    if (Records* active = active_records()) active->save(1);
}
