// Profile blob, version 2 (little-endian): size, version, challenge present
// (1), 0, profile id, reserved 0, four rod slots (group, index, bait), the
// initial rod and drill, eight texts (name, team, password digest, team
// password, nationality, e-mail, nick, account password; a length byte and
// the bytes, each XORed with a mask of its own), the account state byte,
// the cup participant (version 1, version-10 bags), the settings copy (its
// length and bytes), reserved 1 and 2, then the challenge save.
//
// The team and account passwords are kept in the secret store under the
// profile's id; the blob holds only a mark that one is kept there.

#include "career/profiles/campaign_player.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "core/byte_reader.h"
#include "core/damaged_data.h"
#include "core/debug_log.h"
#include "core/folders.h"
#include "core/settings.h"
#include "core/sha1.h"
#include "platform/random_bytes.h"
#include "platform/secret.h"
#include "records/records.h"
#include "tackle/tackle_box.h"

// Points into the manager's list without owning the profile; the profile's destructor resets it.
CampaignPlayer* g_currentCampaignPlayer = nullptr;
// Slot 0 to 3 that set_current_player_rod_setup changes; -1 makes that function do nothing.
int32_t g_editedRodSlot = -1;

namespace {

// These values index the masks and field sizes below and are also the order of the texts in the
// blob, so a new field may only go at the end, together with a new blob version.
enum TextField {
    T_NAME,
    T_TEAM,
    T_DIGEST,
    T_TEAM_PASSWORD,
    T_NATIONALITY,
    T_MAIL,
    T_NICK,
    T_PASSWORD
};
// One mask for each text in the order of TextField. Changing a value makes texts already saved
// unreadable.
const uint8_t kTextMasks[8] = {0x5b, 0x3e, 0xa7, 0x19, 0xc4, 0x72, 0xe1, 0x8d};
const size_t kTextFields[8] = {
    PROFILE_NAME_FIELD,        PROFILE_TEAM_FIELD, PROFILE_DIGEST_FIELD, PROFILE_PASSWORD_FIELD,
    PROFILE_NATIONALITY_FIELD, PROFILE_MAIL_FIELD, PROFILE_NICK_FIELD,   PROFILE_PASSWORD_FIELD};
// Stands in the blob for a password kept in the secret store.
const char kSecretMark[] = "\x1b"
                           "secret";
// The number of rounds is not written into the digest, so changing it would make the stored
// passwords fail their check.
constexpr int32_t kDigestRounds = 4096;
// 16 bytes become 32 hex digits; with the colon and 40 digits of SHA-1 a digest text has 73
// characters, which PROFILE_DIGEST_FIELD must hold besides the terminator.
constexpr size_t kSaltBytes = 16;
constexpr int32_t kHeaderSize = 80;

// Cuts to what a field holds with its terminator, in bytes. Null counts as empty.
std::string capped(const char* text, size_t field) {
    std::string s = text ? text : "";
    if (s.size() > field - 1) s.resize(field - 1);
    return s;
}

// The length has to fit one byte and the field without its terminator, so text is cut here to what
// get_text_field accepts.
void put_text(ByteWriter& w, int field, const std::string& text) {
    const size_t n = std::min<size_t>(text.size(), std::min<size_t>(255, kTextFields[field] - 1));
    w.u8(static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i)
        w.u8(static_cast<uint8_t>(text[i]) ^ kTextMasks[field]);
}

// A text longer than its field refuses the blob.
bool get_text_field(ByteReader& r, int field, std::string* out) {
    // The length is checked before the bytes are read. XOR with the same mask as in put_text gives
    // the text back.
    const uint8_t n = r.u8();
    if (!r.ok() || n > kTextFields[field] - 1 || !r.need(n)) return false;
    out->resize(n);
    for (size_t i = 0; i < n; ++i)
        (*out)[i] = static_cast<char>(r.u8() ^ kTextMasks[field]);
    // A zero inside would cut the text where the game reads it.
    out->resize(std::strlen(out->c_str()));
    return r.ok();
}

// High half first, so the byte 0x1b becomes "1b".
std::string hex_of(const uint8_t* bytes, size_t n) {
    static const char kHex[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += kHex[bytes[i] >> 4];
        s += kHex[bytes[i] & 15];
    }
    return s;
}

// Empty when there are no settings, which the callers take as having no secret store.
std::string secret_folder() {
    return g_settings ? g_settings->secretFolder : std::string();
}

// The cast keeps a minus sign out of the name: id -1 with "team" gives "profile4294967295_team".
std::string secret_name(int32_t id, const char* what) {
    return "profile" + std::to_string(static_cast<uint32_t>(id)) + "_" + what;
}

// Keeps or removes a profile's secret; the blob gets the mark or nothing.
std::string store_secret(int32_t id, const char* what, const std::string& value) {
    const std::string folder = secret_folder();
    // Without a store the blob gets an empty text, not the clear password.
    if (folder.empty()) return std::string();
    const std::string name = secret_name(id, what);
    if (value.empty()) {
        platform::secret_remove(folder, name.c_str());
        return std::string();
    }
    std::string held;
    // Reading first avoids writing a secret that has not changed. The mark is returned only when
    // the store holds the value, so a failed write leaves an empty text in the blob.
    if (platform::secret_load(folder, name.c_str(), &held) && held == value) return kSecretMark;
    return platform::secret_store(folder, name.c_str(), value) ? kSecretMark : std::string();
}

// The mark gives the kept value; an older clear value is taken as it is
// and moves into the store with the next save.
std::string load_secret(int32_t id, const char* what, const std::string& stored, bool* moved) {
    if (stored != kSecretMark) {
        // The flag is only raised, never lowered, so one flag can serve both passwords of a
        // profile. An empty text has nothing to move and leaves it alone.
        if (!stored.empty()) *moved = true;
        return stored;
    }
    // A mark whose secret cannot be read gives an empty password, and the profile still loads.
    std::string value;
    const std::string folder = secret_folder();
    if (folder.empty() || !platform::secret_load(folder, secret_name(id, what).c_str(), &value))
        value.clear();
    return value;
}

// Ignores blanks around the word and its letter case. Only the word is lowered, so known has to be
// given in lower case. Comparing the lengths first keeps the loop inside both texts.
bool same_word(std::string word, const char* known) {
    const char* blanks = " \r\n\t";
    const size_t a = word.find_first_not_of(blanks);
    if (a == std::string::npos) return false;
    word = word.substr(a, word.find_last_not_of(blanks) - a + 1);
    if (word.size() != std::strlen(known)) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != known[i]) return false;
    return true;
}

bool has_feature(const ServerAccountInfo& info, const char* a, const char* b) {
    if (!info.valid || info.h_ed.empty()) return false;
    size_t start = 0;
    // Walks the pieces between semicolons. For "x; HideIP" the first piece is "x", then start
    // becomes 2 and the piece " HideIP" matches "hideip" after trimming. With no semicolon left,
    // end is the text's size and the next start ends the loop.
    while (start <= info.h_ed.size()) {
        size_t end = info.h_ed.find(';', start);
        if (end == std::string::npos) end = info.h_ed.size();
        const std::string word = info.h_ed.substr(start, end - start);
        if (same_word(word, a) || (b && same_word(word, b))) return true;
        start = end + 1;
    }
    return false;
}

// Refuses slashes and a leading dot, so neither a folder part nor ".." gets through. The cast
// matters because isalnum is undefined for negative char values.
bool plain_file_name(const std::string& s) {
    if (s.empty() || s[0] == '.') return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
            return false;
    return true;
}

} // namespace

// Gives the salt, a colon and the digest in hex. The salt goes in as its hex text, not as raw
// bytes, so checkPlayerPassword can pass on the part before the colon as it stands.
std::string profile_password_digest(const char* password, const std::string& saltHex) {
    const std::string text = password ? password : "";
    uint32_t words[5] = {};
    SHA1 sha;
    sha.addBytes(saltHex.data(), saltHex.size());
    sha.addBytes(text.data(), text.size());
    sha.finish(words);
    uint8_t digest[20];
    // Starts at 1 because the hash above is the first round, so 4095 more follow. Each one hashes
    // the previous digest and the salt; the words are laid out little-endian so the result is the
    // same on any machine.
    for (int32_t round = 1; round < kDigestRounds; ++round) {
        for (int i = 0; i < 5; ++i)
            store_le32(digest + i * 4, words[i]);
        sha.reset();
        sha.addBytes(digest, sizeof digest);
        sha.addBytes(saltHex.data(), saltHex.size());
        sha.finish(words);
    }
    for (int i = 0; i < 5; ++i)
        store_le32(digest + i * 4, words[i]);
    return saltHex + ":" + hex_of(digest, sizeof digest);
}

// A profile about to be loaded is made without a challenge, since deserialize creates one only
// when the blob has it. The cup participant always exists, which serialize relies on.
CampaignPlayer::CampaignPlayer(bool withChallenge)
    : challenge(withChallenge ? new ChallengeGame() : nullptr), cupPlayer(new CupPlayer()) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    uint8_t bytes[9] = {};
    platform::random_bytes(bytes, sizeof bytes);
    for (int i = 0; i < 9; ++i)
        randomId[i] = kLetters[bytes[i] % 52];
    cupPlayer->humanPlayer = 1;
}

CampaignPlayer::~CampaignPlayer() {
    // Both globals may point at what is deleted here, so they are reset first and no dangling
    // pointer stays behind.
    if (g_currentCampaignPlayer == this) g_currentCampaignPlayer = nullptr;
    if (g_shownChallengeGame == challenge) g_shownChallengeGame = nullptr;
    delete challenge;
    challenge = nullptr;
    delete cupPlayer;
    cupPlayer = nullptr;
}

// Has effects besides the bytes: it writes or removes the two passwords in the secret store and
// clears the change marks, so the result has to be saved by the caller.
std::vector<uint8_t> CampaignPlayer::serialize() {
    ByteWriter w;
    // Holds the place of the size, which is filled in once the length is known.
    w.u32(0);
    w.i32(PROFILE_BLOB_VERSION);
    w.i32(challenge ? 1 : 0);
    w.i32(0);
    w.i32(id);
    w.i32(reserved[0]);
    for (const RodLure& r : rods) {
        w.i32(r.group);
        w.i32(r.index);
        w.i32(r.bait);
    }
    w.i32(initialRod);
    w.i32(initialDrill);
    put_text(w, T_NAME, name);
    put_text(w, T_TEAM, teamName);
    put_text(w, T_DIGEST, passwordDigest);
    put_text(w, T_TEAM_PASSWORD, store_secret(id, "team", teamPassword));
    put_text(w, T_NATIONALITY, nationality);
    put_text(w, T_MAIL, mail);
    put_text(w, T_NICK, nick);
    put_text(w, T_PASSWORD, store_secret(id, "account", accountPassword));
    // Only three states reach the file: 3 is stored as ACCOUNT_NEW, 9 as ACCOUNT_KNOWN, and 0 or
    // 20 as ACCOUNT_NONE. deserialize groups the byte by the same ranges.
    const int32_t stored = accountState >= 1 && accountState <= 4    ? ACCOUNT_NEW
                           : accountState >= 5 && accountState <= 14 ? ACCOUNT_KNOWN
                                                                     : ACCOUNT_NONE;
    w.u8(static_cast<uint8_t>(stored));
    // No length is written in front; the participant's own deserialize reports how many bytes it
    // used.
    const std::vector<uint8_t> cup = cupPlayer->serializeAs(false, 1);
    w.bytes(cup.data(), cup.size());
    w.i32(static_cast<int32_t>(settingsCopy.size()));
    w.bytes(settingsCopy.data(), settingsCopy.size());
    w.i32(reserved[1]);
    w.i32(reserved[2]);
    // Has to stay last: the save has no length before it, and the reader takes the rest of the
    // blob as its data.
    if (challenge) {
        const std::vector<uint8_t> save = challenge->save();
        w.bytes(save.data(), save.size());
        challenge->setChangedMarks(false);
    } else {
        debug_log_line("ChallengeGame NULL!");
    }
    std::vector<uint8_t>& out = w.data();
    store_le32(out.data(), static_cast<uint32_t>(out.size()));
    dirty = 0;
    return std::move(out);
}

bool CampaignPlayer::deserialize(const void* blob, int32_t* availableLength, int32_t* versionOut) {
    if (availableLength && *availableLength != -1 && *availableLength < 4) {
        *availableLength = 0;
        return false;
    }
    if (!blob) return false;
    const uint32_t size = load_le32(blob);
    // 8 bytes cover the size and the version. A size below that sets the length to 0, while one
    // past the given bytes leaves the length as it was.
    if (size < 8 || size > 0x7fffffff ||
        (availableLength && *availableLength != -1 &&
         size > static_cast<uint32_t>(*availableLength))) {
        if (availableLength) *availableLength = size < 8 ? 0 : *availableLength;
        return false;
    }
    // From here on the caller knows the blob's size even when the contents are refused.
    if (availableLength) *availableLength = static_cast<int32_t>(size);
    ByteReader r(blob, size);
    r.skip(4);
    int32_t version = r.i32();
    if (versionOut) *versionOut = version;
    if (version > 3) {
        debug_log_line("ERROR: Campaign player saved with newer version");
        return false;
    }
    bool hasChallenge = r.i32() != 0;
    // Version 3 is read with the layout of version 2, and its challenge flag is ignored and taken
    // as set. versionOut has already been given the 3.
    if (version == 3) {
        version = 2;
        hasChallenge = true;
    }
    r.skip(4);
    const int32_t storedId = r.i32();
    const int32_t reserved0 = r.i32();
    // Values are read into locals first, so a blob refused halfway leaves the profile as it was.
    RodLure slots[4];
    for (RodLure& s : slots) {
        s.group = r.i32();
        s.index = r.i32();
        s.bait = r.i32();
    }
    const int32_t rod = r.i32();
    const int32_t drill = r.i32();
    if (!r.ok()) return false;
    std::string texts[8];
    // Version 1 ends after the nationality and has no account state byte; mail, nick and account
    // password then stay empty.
    const int32_t textCount = version >= 2 ? 8 : 5;
    for (int32_t t = 0; t < textCount; ++t)
        if (!get_text_field(r, t, &texts[t])) return false;
    int32_t state = ACCOUNT_NONE;
    if (version >= 2) {
        const uint8_t b = r.u8();
        state = b >= 1 && b <= 4 ? ACCOUNT_NEW : b >= 5 && b <= 14 ? ACCOUNT_KNOWN : ACCOUNT_NONE;
    }
    if (!r.ok()) return false;
    // Passes in the bytes left and gets back the bytes used. A result of 0 or less is refused, as
    // the place of the settings copy would be unknown.
    int32_t cupSize = static_cast<int32_t>(std::min<size_t>(r.remaining(), 0x7fffffff));
    // Owned by this pointer until it is handed to cupPlayer, so the refusals below have to delete
    // it.
    auto* participant = new CupPlayer();
    if (participant->deserialize(r.cursor(), &cupSize) != 0 || cupSize <= 0 ||
        !r.skip(static_cast<uint64_t>(cupSize))) {
        delete participant;
        return false;
    }
    const int32_t copyLength = r.i32();
    if (!r.ok() || copyLength < 0 || !r.need(static_cast<uint64_t>(copyLength))) {
        delete participant;
        return false;
    }
    std::vector<uint8_t> copy(r.cursor(), r.cursor() + copyLength);
    r.skip(static_cast<uint64_t>(copyLength));
    const int32_t reserved1 = r.i32();
    const int32_t reserved2 = r.i32();
    if (!r.ok()) {
        delete participant;
        return false;
    }

    // Nothing below refuses the blob. The id has to be set before load_secret is called, because
    // the secrets are named after it.
    id = storedId;
    reserved[0] = reserved0;
    reserved[1] = reserved1;
    reserved[2] = reserved2;
    std::copy(slots, slots + 4, rods);
    initialRod = rod;
    initialDrill = drill;
    std::snprintf(name, sizeof name, "%s", texts[T_NAME].c_str());
    std::snprintf(teamName, sizeof teamName, "%s", texts[T_TEAM].c_str());
    passwordDigest = texts[T_DIGEST];
    std::snprintf(nationality, sizeof nationality, "%s", texts[T_NATIONALITY].c_str());
    bool moved = false;
    teamPassword = load_secret(id, "team", texts[T_TEAM_PASSWORD], &moved);
    mail = texts[T_MAIL];
    nick = texts[T_NICK];
    accountPassword = load_secret(id, "account", texts[T_PASSWORD], &moved);
    accountState = state;
    delete cupPlayer;
    cupPlayer = participant;
    settingsCopy = std::move(copy);

    // Whatever is left of the blob belongs to the challenge save.
    if (hasChallenge) {
        if (!challenge) challenge = new ChallengeGame(false);
        int32_t rest = static_cast<int32_t>(r.remaining());
        int32_t saveVersion = 0;
        // A bad save costs only the challenge: it is rebuilt and noted as damaged, while the
        // names, tackle and settings read above are kept.
        if (!challenge->load(r.cursor(), &rest, &saveVersion)) {
            debug_log_line("Invalid challenge game data");
            challenge->rebuild();
            // The file holding it fills in the path and the kept copy.
            DamagedDataNote note;
            note.file = DamagedFile::Profile;
            note.name = name;
            note.parts.emplace_back(DamagedPart::Whole, DamagedOutcome::Reset);
            damaged_data_note(note);
        }
    }
    if (challenge) challenge->setChangedMarks(false);
    // A clear password of an older file is saved into the store at once.
    dirty = moved ? 1 : 0;
    return true;
}

// The text is cut before it is compared, so a long name that shortens to the present one causes no
// rename. Records are touched only when they already know this id; createPlayer and
// syncNamesToRecords do the first registration.
void CampaignPlayer::setName(const char* text) {
    const std::string next = capped(text, PROFILE_NAME_FIELD);
    if (next != name) {
        std::snprintf(name, sizeof name, "%s", next.c_str());
        if (Records* records = active_records()) {
            if (records->findName(id)) {
                records->renamePlayer(id, name);
                records->save(1);
            }
        }
    }
    dirty = 1;
}

// An empty password clears the digest, which means that the profile has none. Otherwise a new salt
// is drawn each time, so the same password set twice gives different digests.
void CampaignPlayer::setPlayerPassword(const char* text) {
    const std::string typed = capped(text, PROFILE_PASSWORD_FIELD);
    if (typed.empty()) {
        passwordDigest.clear();
    } else {
        uint8_t salt[kSaltBytes] = {};
        platform::random_bytes(salt, sizeof salt);
        passwordDigest = profile_password_digest(typed.c_str(), hex_of(salt, sizeof salt));
    }
    dirty = 1;
}

// Cuts the text just as setPlayerPassword does, or a password longer than the field would never
// match. A profile without a digest accepts only the empty text.
bool CampaignPlayer::checkPlayerPassword(const char* text) const {
    const std::string typed = capped(text, PROFILE_PASSWORD_FIELD);
    if (passwordDigest.empty()) return typed.empty();
    const size_t colon = passwordDigest.find(':');
    // A stored text without a colon has no salt to work with and matches no password.
    if (colon == std::string::npos) return false;
    const std::string expect =
        profile_password_digest(typed.c_str(), passwordDigest.substr(0, colon));
    // Compared in full so the time does not tell how much matched.
    uint8_t diff = expect.size() == passwordDigest.size() ? 0 : 1;
    // Differences are gathered with OR and the loop never stops early. Unequal lengths start diff
    // at 1, so a matching beginning is not enough.
    for (size_t i = 0; i < std::min(expect.size(), passwordDigest.size()); ++i)
        diff |= static_cast<uint8_t>(expect[i] ^ passwordDigest[i]);
    return diff == 0;
}

void CampaignPlayer::setTeamName(const char* text) {
    std::snprintf(teamName, sizeof teamName, "%s", capped(text, PROFILE_TEAM_FIELD).c_str());
    dirty = 1;
}

void CampaignPlayer::setNationality(const char* text) {
    std::snprintf(nationality, sizeof nationality, "%s",
                  capped(text, PROFILE_NATIONALITY_FIELD).c_str());
    dirty = 1;
}

// findPlayerByNameAndLogin hashes this text, so changing it changes the login digest the profile
// is found by.
void CampaignPlayer::setMail(const char* text) {
    mail = capped(text, PROFILE_MAIL_FIELD);
    dirty = 1;
}

// Changes only the value in memory. The store follows when serialize runs, where an empty password
// removes the kept one.
void CampaignPlayer::setPassword(const char* text) {
    accountPassword = capped(text, PROFILE_PASSWORD_FIELD);
    dirty = 1;
}

void CampaignPlayer::setTeamPassword(const char* text) {
    teamPassword = capped(text, PROFILE_PASSWORD_FIELD);
    dirty = 1;
}

void CampaignPlayer::setNick(const char* text) {
    nick = capped(text, PROFILE_NICK_FIELD);
    dirty = 1;
}

void set_current_player_nick(const char* text) {
    if (g_currentCampaignPlayer) g_currentCampaignPlayer->setNick(text);
}

// Null or a negative length empties the copy. Equal bytes return early, so storing unchanged
// settings does not ask for a save.
void CampaignPlayer::setSettingsCopy(const void* buffer, int32_t length) {
    if (!buffer || length < 0) length = 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    if (static_cast<size_t>(length) == settingsCopy.size() &&
        (length == 0 || std::memcmp(settingsCopy.data(), bytes, length) == 0))
        return;
    settingsCopy.assign(bytes, bytes + length);
    dirty = 1;
}

// Does not mark the profile dirty, as the account info is not part of the blob.
void CampaignPlayer::setServerAccountInfo(const ServerAccountInfo& info) {
    account = info;
}

// A slot outside 0 to 3 gives -1 for all values, and each output may be null.
void CampaignPlayer::getRodSlot(int32_t slot, int32_t* group, int32_t* index, int32_t* bait) const {
    const bool inRange = slot >= 0 && slot < 4;
    if (group) *group = inRange ? rods[slot].group : -1;
    if (index) *index = inRange ? rods[slot].index : -1;
    if (bait) *bait = inRange ? rods[slot].bait : -1;
}

// Brings the four rod slots in line with the tackle the participant owns. It rebuilds the setup in
// a temporary TackleBox, lets the box decide what fits, and copies the result back. It does not
// mark the profile dirty; the caller has to.
void CampaignPlayer::checkRodSlots(bool giveStartTackle) {
    CupPlayer* p = cupPlayer;
    if (!p) return;
    if (giveStartTackle) p->giveStartTackle(false);
    const RodLure empty;
    for (int32_t r = 0; r < 4; ++r) {
        RodLure& s = rods[r];
        if (!p->rods[r]) s = empty;
        // Lures lie in one flat array of 3 groups of 16, so group 2, index 5 is entry 37. The
        // range tests come first because saved values may lie outside it.
        if (s.group >= 0 &&
            (s.group > 2 || s.index < 0 || s.index > 15 || !p->lures[s.group * 16 + s.index]))
            s = empty;
    }
    TackleBox box;
    for (int32_t g = 0; g < 3; ++g)
        for (int32_t i = 0; i < 16; ++i)
            if (Lure* l = box.lure(g, i)) l->available = p->lures[g * 16 + i] != 0;
    for (int32_t r = 0; r < 4; ++r)
        if (RodSlot* slot = box.rod(r)) {
            slot->owned = p->rods[r] != 0 ? 1 : 0;
            slot->lure = nullptr;
        }
    int32_t amounts[10];
    for (int32_t b = 0; b < 10; ++b)
        amounts[b] = std::max(0, p->baits[b]);
    box.setBaitAmounts(amounts);
    // Saved choices go in before any defaults, so a default cannot take a lure another rod was set
    // up with. When two rods name the same lure, the lower rod gets it and the other is left for
    // the next loop.
    for (int32_t r = 0; r < 4; ++r) {
        if (!p->rods[r]) continue;
        box.setActiveRod(r);
        const RodLure& s = rods[r];
        if (s.group < 0 || box.rodOfLure(s.group, s.index) != -1) continue;
        if (box.selectLure(s.group, s.index, LURE_CHOICE_SETUP) != 0) continue;
        Lure* lure = box.activeLure();
        if (!lure || s.bait < 0 || s.bait > 10) continue;
        // The saved bait is put on when its class is that of the lure. A bait of class 0 is put on
        // only when the box has no usable bait for the lure.
        const int32_t cls = bait_class_of_number(s.bait);
        if ((cls != 0 && cls == lure->baitClass) || (cls == 0 && box.firstUsableBait() < 0))
            box.selectBait(s.bait);
    }
    for (int32_t r = 0; r < 4; ++r) {
        RodSlot* slot = box.rod(r);
        if (!p->rods[r] || !slot || slot->lure) continue;
        box.setActiveRod(r);
        int32_t g = -1, i = -1;
        // g stays -1 when no lure can be found, and the rod is then emptied below.
        box.pickDefaultLure(&g, &i);
        if (g >= 0) box.selectLure(g, i, LURE_CHOICE_SETUP);
    }
    for (int32_t r = 0; r < 4; ++r) {
        RodSlot* slot = box.rod(r);
        if (!p->rods[r] || !slot) continue;
        if (!slot->lure) {
            rods[r] = empty;
            continue;
        }
        // Copied from the box and not from the earlier choice, since the box may have put on
        // another lure or bait.
        rods[r].group = slot->lure->group;
        rods[r].index = slot->lure->index;
        rods[r].bait = slot->lure->bait ? slot->lure->bait->number : -1;
    }
}

// Works on the current profile and the slot in g_editedRodSlot, and does nothing without both.
void set_current_player_rod_setup(int32_t group, int32_t index, int32_t bait) {
    CampaignPlayer* p = g_currentCampaignPlayer;
    const int32_t edited = g_editedRodSlot;
    if (!p || edited < 0 || edited > 3) return;
    CampaignPlayer::RodLure* slots = p->rods;
    const CampaignPlayer::RodLure chosen{group, index, bait};
    int32_t other = -1;
    for (int32_t r = 0; r < 4; ++r)
        if (r != edited && slots[r].group == group && slots[r].index == index && group >= 0)
            other = r;
    // A lure can be on one rod only. If rod 1 holds lure 4 of group 1 and rod 0 is given it, the
    // two slots change places, each with its bait, so rod 1 gets what rod 0 had.
    if (other >= 0)
        std::swap(slots[edited], slots[other]);
    else
        slots[edited] = chosen;
    // Clears further copies of the lure, which can remain when more than one other slot held it.
    // Slots with a negative group hold no lure and are left alone.
    for (int32_t r = 0; r < 4; ++r)
        if (r != edited && slots[r].group == slots[edited].group &&
            slots[r].index == slots[edited].index && slots[r].group >= 0)
            slots[r] = CampaignPlayer::RodLure{};
    // Runs after the duplicates are gone; it still empties the choice if the participant lacks the
    // rod or the lure.
    p->checkRodSlots(false);
    p->dirty = 1;
}

// False for ACCOUNT_SIGNED_IN, so this does not answer whether the profile is signed in now.
bool CampaignPlayer::hasAccountLogin() const {
    return accountState == ACCOUNT_KNOWN || accountState == ACCOUNT_SIGN_IN_AGAIN;
}

bool CampaignPlayer::isTrustedRecordsHost() const {
    return accountState == ACCOUNT_SIGNED_IN && recordsHost != 0 && trusted == 1;
}

// Either spelling in the account's feature list grants the right.
bool CampaignPlayer::hasHideIpRight() const {
    return has_feature(account, "hideip", "iphide");
}

bool CampaignPlayer::hasFastBotChatRight() const {
    return has_feature(account, "fastbotchat", nullptr);
}

// Turns each picture address into a local path made from its last part: "a/b/pic.png" becomes the
// file "AD_GFX_pic.png" in the temp path. An output is emptied first and stays empty when the name
// is refused, as with an address ending in a slash or one with a question mark in its last part.
void CampaignPlayer::advertPicturePaths(std::string* p1, std::string* p2, std::string* p3) const {
    const std::string* addresses[3] = {&account.h_a1, &account.h_a2, &account.h_a3};
    std::string* outs[3] = {p1, p2, p3};
    for (int i = 0; i < 3; ++i) {
        if (!outs[i]) continue;
        outs[i]->clear();
        const std::string& a = *addresses[i];
        const size_t slash = a.find_last_of('/');
        const std::string file = slash == std::string::npos ? a : a.substr(slash + 1);
        if (!plain_file_name(file)) continue;
        const std::string path = data_temp_path(("AD_GFX_" + file).c_str());
        // A path of 260 characters or more is dropped whole, because a shortened one would name
        // another file.
        if (path.size() < 260) *outs[i] = path;
    }
}

// Lets callers ask without a profile; null gives 0.
int32_t campaign_player_career_state(const CampaignPlayer* player) {
    return player ? player->accountState : 0;
}
