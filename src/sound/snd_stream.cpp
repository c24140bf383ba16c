/*
 * Tests a wave format field by field against the playback limits and refuses at the first failure.
 */
#include "sound/snd_stream.h"

bool snd_format_playable(const WAVEFORMATEX& format) {
    if (format.nChannels < 1 || format.nChannels > 2) return false;
    if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) return false;
    if (format.nBlockAlign == 0) return false;
    return format.nSamplesPerSec >= 1 && format.nSamplesPerSec <= SND_STREAM_MAX_RATE;
}
