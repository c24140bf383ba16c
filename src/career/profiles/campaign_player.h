#pragma once
// A player profile: name, team, nationality, the profile password's digest,
// the online account, the start equipment, the player's cup participant
// (looks and owned tackle), the challenge progress and a copy of the
// player's own settings. Stored in game.dat by the CampaignManager.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ChallengeGame;
class CupPlayer;

// Field widths in bytes, terminator included.
constexpr size_t PROFILE_NAME_FIELD = 200;
constexpr size_t PROFILE_TEAM_FIELD = 200;
constexpr size_t PROFILE_DIGEST_FIELD = 200;
constexpr size_t PROFILE_PASSWORD_FIELD = 50;
constexpr size_t PROFILE_NATIONALITY_FIELD = 20;
constexpr size_t PROFILE_MAIL_FIELD = 200;
constexpr size_t PROFILE_NICK_FIELD = 50;
constexpr int32_t PROFILE_BLOB_VERSION = 2;

// Account states.
constexpr int32_t ACCOUNT_NONE = 0;
constexpr int32_t ACCOUNT_NEW = 1;
constexpr int32_t ACCOUNT_KNOWN = 5;
constexpr int32_t ACCOUNT_SIGNED_IN = 11;
constexpr int32_t ACCOUNT_SIGN_IN_AGAIN = 12;
// The career state in which late fish are noted for the network records.
constexpr int32_t CAREER_STATE_NETWORK_RECORDS = ACCOUNT_SIGNED_IN;

// What the account server grants in the "h_" keys of a sign-in reply.
struct ServerAccountInfo {
    uint8_t valid = 0;
    int32_t h_m = -1;
    uint8_t h_f = 0;
    std::string h_t, h_a1, h_a2, h_a3, h_ed;
};

class CampaignPlayer {
public:
    struct RodLure {
        int32_t group = -1, index = -1, bait = -1;
    };

    explicit CampaignPlayer(bool withChallenge = true);
    ~CampaignPlayer();
    CampaignPlayer(const CampaignPlayer&) = delete;
    CampaignPlayer& operator=(const CampaignPlayer&) = delete;

    std::vector<uint8_t> serialize();
    // *availableLength in: the bytes given (-1 unknown); out: the stored
    // size (0 when it cannot be trusted). False when refused.
    bool deserialize(const void* blob, int32_t* availableLength, int32_t* versionOut);

    void setName(const char* text);
    void setPlayerPassword(const char* text);
    // The typed password (or the start option) against the kept digest; a
    // profile without a password accepts only the empty text.
    bool checkPlayerPassword(const char* text) const;
    bool hasPlayerPassword() const { return !passwordDigest.empty(); }
    void setTeamName(const char* text);
    void setNationality(const char* text);
    void setMail(const char* text);
    void setPassword(const char* text);
    void setTeamPassword(const char* text);
    void setNick(const char* text);
    void setSettingsCopy(const void* buffer, int32_t length);
    void setServerAccountInfo(const ServerAccountInfo& info);

    void getRodSlot(int32_t slot, int32_t* group, int32_t* index, int32_t* bait) const;
    void checkRodSlots(bool giveStartTackle);

    bool hasAccountLogin() const;
    bool isTrustedRecordsHost() const;
    bool hasHideIpRight() const;
    bool hasFastBotChatRight() const;
    // The local file names of the advertisement pictures; an address whose
    // last part is not a plain file name gives no path.
    void advertPicturePaths(std::string* path1, std::string* path2, std::string* path3) const;
    // The server's spectator right to see the others' catches.
    bool serverGrantsCatchView() const { return account.valid && account.h_f; }

    ServerAccountInfo account;
    RodLure rods[4];
    int32_t initialDrill = 0; // 0 the 4-inch, 1 the 6-inch auger
    int32_t initialRod = 1;
    ChallengeGame* challenge = nullptr; // owned
    CupPlayer* cupPlayer = nullptr;     // owned; looks and tackle
    int32_t id = 0;
    char name[PROFILE_NAME_FIELD] = {};
    std::string passwordDigest; // "salt:digest" in hex; empty none
    char teamName[PROFILE_TEAM_FIELD] = {};
    std::string teamPassword;
    char nationality[PROFILE_NATIONALITY_FIELD] = {};
    std::string mail;
    std::string nick;
    std::string accountPassword;
    std::string signInTexts[3];
    uint32_t accountNumber = 0;
    char randomId[10] = {};
    int32_t reserved[3] = {};
    uint8_t dirty = 0;
    std::vector<uint8_t> settingsCopy;
    int32_t accountState = ACCOUNT_NONE;
    int32_t signInPurpose = 7;
    int32_t trusted = 0;
    uint8_t recordsHost = 1;
};

// The current profile; null when none.
extern CampaignPlayer* g_currentCampaignPlayer;
// The rod slot the equipment screen edits (0..3; anything else edits none).
extern int32_t g_editedRodSlot;

// The profile's account state; 0 for none.
int32_t campaign_player_career_state(const CampaignPlayer* player);
void set_current_player_nick(const char* text);
void set_current_player_rod_setup(int32_t group, int32_t index, int32_t bait);
// The profile password's digest under a salt (hex, 16 bytes): "salt:digest".
std::string profile_password_digest(const char* password, const std::string& saltHex);
