/*
 * Decides which wave formats buffers accept; a pass guarantees a nonzero block align.
 */
#include "platform/dsound/dsound_types.h"

namespace platform {

HRESULT dsound_check_format(const WAVEFORMATEX& format) {
    if (format.wFormatTag != WAVE_FORMAT_PCM) return DSERR_BADFORMAT;
    if (format.nChannels != 1 && format.nChannels != 2) return DSERR_BADFORMAT;
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) return DSERR_BADFORMAT;
    if (format.nSamplesPerSec == 0) return DSERR_INVALIDPARAM;
    // 16-bit stereo needs 2 x 16 / 8 = 4, 8-bit mono needs 1.
    if (format.nBlockAlign != format.nChannels * format.wBitsPerSample / 8)
        return DSERR_INVALIDPARAM;
    return DS_OK;
}

} // namespace platform
