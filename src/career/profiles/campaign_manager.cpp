/*
 * Holds the list of player profiles and turns it into one saved block and back. Loading replaces
 * the whole list, and saving walks it in the same order, putting unreadable blobs and the unwalked
 * tail back where they stood. The list owns its profiles, while the current one is also reached
 * through g_currentCampaignPlayer, which selecting and deleting keep in step. New profiles are
 * registered by id and name in the active records when there are any. needsSave has to be asked
 * before serialize, which clears the marks it reads.
 */
#include "career/profiles/campaign_manager.h"

#include <algorithm>
#include <cstring>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "career/profiles/campaign_player.h"
#include "core/byte_reader.h"
#include "core/debug_log.h"
#include "core/settings.h"
#include "core/sha1.h"
#include "records/records.h"

namespace {

// Six 32-bit fields of 4 bytes each, so a block of exactly 24 bytes with a count of 0 is the
// smallest one accepted.
constexpr int32_t kBlockHeaderSize = 24;
constexpr int32_t kBlockVersion = 1;

void free_players(std::vector<CampaignPlayer*>* players) {
    for (CampaignPlayer*& p : *players) {
        delete p;
        p = nullptr;
    }
    players->clear();
}

} // namespace

CampaignManager::CampaignManager() = default;

CampaignManager::~CampaignManager() {
    free_players(&players);
}

CampaignPlayer* CampaignManager::findPlayerById(int32_t id) {
    for (CampaignPlayer* p : players)
        if (p && p->id == id) return p;
    return nullptr;
}

// At least one key has to be given, and when both are, both must match. The login is compared as
// the SHA-1 hex digest of the profile's mail, and only for the three account states listed below.
CampaignPlayer* CampaignManager::findPlayerByNameAndLogin(const char* name,
                                                          const char* loginDigest) {
    const bool byName = name && *name;
    const bool byLogin = loginDigest && *loginDigest;
    for (CampaignPlayer* p : players) {
        if (byName && std::strcmp(p->name, name) != 0) continue;
        if (!byLogin) {
            if (byName) return p;
            continue;
        }
        const int32_t s = p->accountState;
        if (s != ACCOUNT_KNOWN && s != ACCOUNT_SIGNED_IN && s != ACCOUNT_SIGN_IN_AGAIN) continue;
        SHA1 sha;
        if (std::strcmp(sha.hexDigestOfText(p->mail.c_str()), loginDigest) == 0) return p;
    }
    return nullptr;
}

CampaignPlayer* CampaignManager::createPlayer() {
    auto* p = new CampaignPlayer(true);
    Records* records = active_records();
    p->id = records ? records->newUniqueNameKey() : 0;
    // With ids 3 and 7 in the list, the new id goes from 0 to 4 and then to 8.
    if (!records) {
        // Without records the ids only need to differ among the profiles.
        for (CampaignPlayer* q : players)
            p->id = std::max(p->id, q->id + 1);
    }
    // The participant carries the profile's id as its owner, so this has to follow the choice of
    // the id.
    if (p->cupPlayer) p->cupPlayer->owner = p->id;
    players.push_back(p);
    p->setName("");
    if (records) {
        const int32_t nameId = records->findOrAddName(p->name, p->id, 1);
        records->renamePlayer(nameId, p->name);
        records->save(1);
    }
    dirty = 1;
    return p;
}

// Takes ownership. The id is not checked here, so the caller has to give a free one:
// findPlayerById and deletePlayer stop at the first match.
void CampaignManager::addPlayer(CampaignPlayer* player) {
    if (!player) return;
    players.push_back(player);
    dirty = 1;
}

void CampaignManager::deletePlayer(int32_t id) {
    for (size_t i = 0; i < players.size(); ++i) {
        if (players[i]->id != id) continue;
        if (g_currentCampaignPlayer == players[i]) g_currentCampaignPlayer = nullptr;
        delete players[i];
        players.erase(players.begin() + static_cast<std::ptrdiff_t>(i));
        // Kept blobs remember a position in the list, so those behind the gap move down by one.
        // After deleting players[1], a blob at 3 goes to 2, while a blob at 1 stays and now stands
        // before the next profile.
        for (KeptBlob& k : kept_)
            if (k.at > i) --k.at;
        break;
    }
    if (savedCurrentId == id) savedCurrentId = -1;
    if (activeId == id) activeId = -1;
    dirty = 1;
}

void CampaignManager::selectPlayer(CampaignPlayer* player) {
    g_currentCampaignPlayer = player;
    g_shownChallengeGame = player && player->challenge
                               ? player->challenge
                               : (g_settings ? g_settings->challengeTemplate : nullptr);
    const int32_t id = player ? player->id : -1;
    // Choosing the same profile again asks for no save, and activeId alone never does because it
    // is not written.
    if (savedCurrentId != id) dirty = 1;
    savedCurrentId = id;
    activeId = id;
    if (player && g_settings && !player->settingsCopy.empty())
        g_settings->applyProfileSettings(player->settingsCopy.data(),
                                         static_cast<int32_t>(player->settingsCopy.size()));
}

std::vector<uint8_t> CampaignManager::serialize() {
    ByteWriter out;
    out.i32(0);
    out.i32(kBlockVersion);
    out.i32(0);
    out.i32(0);
    out.i32(savedCurrentId);
    out.i32(static_cast<int32_t>(players.size() + kept_.size()) + tailCount_);
    size_t k = 0;
    // Runs one step past the last profile so that blobs kept at the end of the list are written
    // too.
    for (size_t i = 0; i <= players.size(); ++i) {
        for (; k < kept_.size() && kept_[k].at == i; ++k)
            out.bytes(kept_[k].bytes.data(), kept_[k].bytes.size());
        if (i == players.size()) break;
        const std::vector<uint8_t> blob = players[i]->serialize();
        out.bytes(blob.data(), blob.size());
    }
    out.bytes(tail_.data(), tail_.size());
    std::vector<uint8_t>& bytes = out.data();
    store_le32(bytes.data(), static_cast<uint32_t>(bytes.size()));
    dirty = 0;
    return std::move(bytes);
}

bool CampaignManager::deserialize(const void* block, int32_t* availableLength) {
    const int32_t available = availableLength ? *availableLength : -1;
    if (!block || (available != -1 && available < 4)) {
        if (availableLength) *availableLength = 0;
        return false;
    }
    const uint32_t total = load_le32(block);
    if (total < static_cast<uint32_t>(kBlockHeaderSize) || total > 0x7fffffff ||
        (available != -1 && total > static_cast<uint32_t>(available)))
        return false;
    // Set before the version check, so a caller still learns the size of a block refused as too
    // new.
    if (availableLength) *availableLength = static_cast<int32_t>(total);
    ByteReader in(block, total);
    in.skip(4);
    const int32_t version = in.i32();
    if (version > kBlockVersion) {
        debug_log_line("ERROR: Campaign manager saved with newer version");
        return false;
    }
    in.skip(8);
    const int32_t currentId = in.i32();
    const int32_t count = in.i32();
    if (!in.ok() || count < 0) return false;

    // Refusals all happen above, so a refused block leaves the old list untouched. Deleting the
    // profiles also clears g_currentCampaignPlayer through their destructor, so a profile has to
    // be selected again afterwards.
    free_players(&players);
    kept_.clear();
    tail_.clear();
    tailCount_ = 0;
    savedCurrentId = currentId;
    // Each profile gets the bytes that remain; one whose size cannot be
    // trusted (0, or past the block) ends the walk, and the rest is kept.
    for (int32_t n = 0; n < count; ++n) {
        const size_t left = in.remaining();
        int32_t size = static_cast<int32_t>(std::min<size_t>(left, 0x7fffffff));
        const uint32_t stored = left >= 4 ? load_le32(in.cursor()) : 0;
        if (stored < 8 || stored > left) {
            tail_.assign(in.cursor(), in.cursor() + left);
            tailCount_ = count - n;
            break;
        }
        auto* p = new CampaignPlayer(false);
        int32_t blobVersion = 0;
        if (!p->deserialize(in.cursor(), &size, &blobVersion)) {
            delete p;
            kept_.push_back(
                {players.size(), std::vector<uint8_t>(in.cursor(), in.cursor() + stored)});
            in.skip(stored);
            continue;
        }
        // Steps by the stored size and not by what the profile used, so the next blob starts at
        // the right byte.
        in.skip(stored);
        if (CupPlayer* c = p->cupPlayer) {
            const bool voicePrize =
                p->challenge && p->challenge->isPrizeUnlocked(PRIZE_SPEECH_SET, 5);
            if (c->voice == 5 && !voicePrize) c->voice = 0;
            if (c->clothes == 26 || c->clothes == 34) c->clothes = 0;
        }
        players.push_back(p);
    }
    // Clears only the manager's own mark. A profile that marked itself dirty while loading still
    // makes needsSave true.
    dirty = 0;
    return true;
}

bool CampaignManager::needsSave() const {
    if (dirty) return true;
    for (const CampaignPlayer* p : players)
        if (p->dirty || (p->challenge && p->challenge->hasUnsavedChanges())) return true;
    return false;
}

int32_t CampaignManager::profileCount() const {
    // Kept blobs count: they are written back with the others.
    return static_cast<int32_t>(players.size() + kept_.size()) + tailCount_;
}

void CampaignManager::syncNamesToRecords() {
    Records* records = active_records();
    if (!records || players.empty()) return;
    for (CampaignPlayer* p : players) {
        const int32_t nameId = records->findOrAddName(p->name, p->id, 1);
        records->renamePlayer(nameId, p->name);
    }
    records->save(1);
}
