#include "sound/ogg_sound_read.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "core/debug_log.h"
#include "core/file_utils.h"
#include "core/folders.h"

namespace {

// vorbisfile reads the standard file stream through these; once the decoder
// has started, clearing it closes the file.
size_t ogg_file_read(void* out, size_t size, size_t count, void* file) {
    return std::fread(out, size, count, static_cast<FILE*>(file));
}
int ogg_file_seek(void* file, ogg_int64_t offset, int whence) {
    return std::fseek(static_cast<FILE*>(file), static_cast<long>(offset), whence);
}
int ogg_file_close(void* file) {
    return file_close(static_cast<FILE*>(file));
}
long ogg_file_tell(void* file) {
    return std::ftell(static_cast<FILE*>(file));
}

const ov_callbacks OGG_FILE_CALLBACKS = {ogg_file_read, ogg_file_seek, ogg_file_close,
                                         ogg_file_tell};

// The largest request passed to one ov_read: fits its int length and is a
// whole number of frames of either channel count.
constexpr uint64_t OGG_READ_CHUNK = 1u << 30;

bool same_format(const vorbis_info* a, const vorbis_info* b) {
    return a && b && a->channels == b->channels && a->rate == b->rate;
}

// Frames of the leading links that share the first link's format; -1 when a
// length cannot be told or is more than the link's bytes can hold. The length
// comes from the last granule position, which damage can make anything; but
// every packet takes at least two bytes (one of data, one of lacing) and gives
// at most half a long block of frames.
int64_t leading_frames(OggVorbis_File* decoder) {
    vorbis_info* first = ov_info(decoder, 0);
    int64_t frames = 0;
    for (long link = 0; link < ov_streams(decoder); ++link) {
        vorbis_info* info = ov_info(decoder, static_cast<int>(link));
        if (!same_format(first, info)) break;
        ogg_int64_t n = ov_pcm_total(decoder, static_cast<int>(link));
        ogg_int64_t bytes = ov_raw_total(decoder, static_cast<int>(link));
        int longBlock = vorbis_info_blocksize(info, 1);
        if (n < 0 || bytes < 0 || longBlock <= 0) return -1;
        if (n > bytes * (longBlock / 2) / 2) return -1;
        frames += n;
        if (frames > UINT32_MAX) return frames; // too long either way
    }
    return frames;
}

} // namespace

COggSoundRead::COggSoundRead() : decoder_(std::make_unique<OggVorbis_File>()) {}

COggSoundRead::~COggSoundRead() {
    close();
}

// Opens the file and starts the decoder on it. A file that is there but not
// Ogg Vorbis gives two log lines: the message and the path.
bool COggSoundRead::startDecoder(const char* path) {
    FILE* file = file_open(path, "rb");
    if (!file) {
        if (path_exists(path)) debug_log_text_text("Damaged sound file, not loaded: ", path);
        return false;
    }
    if (ov_open_callbacks(file, decoder_.get(), nullptr, 0, OGG_FILE_CALLBACKS) < 0) {
        {
            std::lock_guard<std::recursive_mutex> lock(g_logLock);
            debug_log_line("File not an ogg-format:");
            debug_log_line(path);
        }
        file_close(file); // a decoder that did not start leaves the file to us
        return false;
    }
    return true;
}

int COggSoundRead::open(const char* path, uint32_t* size) {
    if (open_) close();
    if (!path || !startDecoder(path)) return -1;

    const vorbis_info* info = ov_info(decoder_.get(), -1);
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = info ? static_cast<uint16_t>(std::clamp(info->channels, 0, 0xFFFF)) : 0;
    format.nSamplesPerSec =
        info ? static_cast<uint32_t>(std::clamp<long>(info->rate, 0, UINT32_MAX)) : 0;
    format.wBitsPerSample = 16;
    format.nBlockAlign = static_cast<uint16_t>(16 / 8 * format.nChannels);
    format.nAvgBytesPerSec = format.nBlockAlign * format.nSamplesPerSec;
    format.cbSize = 0;

    int64_t frames = leading_frames(decoder_.get());
    uint64_t bytes = frames < 0 ? 0 : static_cast<uint64_t>(frames) * format.nBlockAlign;
    if (!snd_format_playable(format) || frames < 0 || bytes > UINT32_MAX) {
        ov_clear(decoder_.get());
        debug_log_text_text("Damaged sound file, not loaded: ", path);
        return -1;
    }

    path_ = path;
    format_ = std::make_unique<WAVEFORMATEX>(format);
    size_ = bytes;
    position_ = 0;
    open_ = 1;
    if (size) *size = static_cast<uint32_t>(bytes);
    return 0;
}

int COggSoundRead::read(uint32_t wanted, void* buffer, uint32_t* delivered) {
    uint32_t done = 0;
    int result = 0;
    if (!open_ || !buffer) {
        result = -1;
    } else {
        char* out = static_cast<char*>(buffer);
        const uint32_t frame = format_->nBlockAlign;
        int holes = 0;
        while (done < wanted) {
            uint64_t room = std::min<uint64_t>(wanted - done, size_ - position_);
            room = std::min(room - room % frame, OGG_READ_CHUNK);
            if (room == 0) break; // the stream's end, or less than a frame asked for
            int link = 0;
            long got = ov_read(decoder_.get(), out + done, static_cast<int>(room), 0, 2, 1, &link);
            if (got == 0) break; // end of stream
            if (got == OV_HOLE) {
                // A gap in the data: decoding goes on after it, but a run of
                // gaps with nothing between them is damage the read gives up on.
                if (++holes > OGG_READ_HOLE_RETRIES) {
                    result = -1;
                    break;
                }
                continue;
            }
            if (got < 0 || static_cast<uint64_t>(got) > room) {
                result = -1; // a bad link, a decoder that is not ready, a read failure
                break;
            }
            holes = 0;
            done += static_cast<uint32_t>(got);
            position_ += static_cast<uint64_t>(got);
        }
    }
    if (delivered) *delivered = done;
    return result;
}

int COggSoundRead::rewind() {
    if (!open_) return -1;
    ov_clear(decoder_.get());
    position_ = 0;
    if (!startDecoder(path_.c_str())) {
        open_ = 0;
        return -1;
    }
    // The format record stays: a file that changed its format meanwhile is refused.
    const vorbis_info* info = ov_info(decoder_.get(), -1);
    if (!info || info->channels != format_->nChannels ||
        info->rate != static_cast<long>(format_->nSamplesPerSec)) {
        ov_clear(decoder_.get());
        open_ = 0;
        return -1;
    }
    return 0;
}

int COggSoundRead::seek(uint32_t frame) {
    if (!open_) return E_FAIL;
    uint64_t target = static_cast<uint64_t>(frame) * format_->nBlockAlign;
    if (target > size_) return E_FAIL;
    if (ov_pcm_seek(decoder_.get(), static_cast<ogg_int64_t>(frame)) != 0) return E_FAIL;
    position_ = target;
    return 0;
}

int COggSoundRead::close() {
    if (open_) ov_clear(decoder_.get());
    open_ = 0;
    format_.reset();
    size_ = 0;
    position_ = 0;
    return 0;
}
