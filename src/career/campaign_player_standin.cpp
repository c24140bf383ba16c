/*
 * Compares new settings bytes with the kept copy before replacing it, and treats a null buffer or
 * a negative length as empty settings.
 */
#include "career/campaign_player_standin.h"

#include <cstring>

CampaignPlayer* g_currentCampaignPlayer = nullptr;

void CampaignPlayer::setSettingsCopy(const void* buffer, int32_t length) {
    if (!buffer || length < 0) length = 0;
    const uint8_t* bytes = static_cast<const uint8_t*>(buffer);
    if (static_cast<size_t>(length) == settingsCopy.size() &&
        (length == 0 || std::memcmp(settingsCopy.data(), bytes, length) == 0))
        return;
    settingsCopy.assign(bytes, bytes + length);
    dirty = 1;
}
