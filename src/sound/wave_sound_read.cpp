/*
 * Opens WAV files by their fixed 44-byte header and hands out their PCM as a stream.
 * wave_file_open checks the header, cuts the announced data size down to what the file holds and
 * returns the file standing at the first sample. CWaveSoundRead then keeps position_ in step with
 * the file's own offset, which read and seek rely on: one bounds its request by it, the other
 * moves relative to it.
 */
#include "sound/wave_sound_read.h"

#include <algorithm>
#include <cstring>

#include "core/byte_reader.h"
#include "core/debug_log.h"
#include "core/file_utils.h"
#include "core/folders.h"

namespace {

bool tag_is(ByteReader& in, const char* tag) {
    char got[4];
    return in.bytes(got, 4) && std::memcmp(got, tag, 4) == 0;
}

// Bytes the file holds after the header; -1 when the size cannot be told.
// Leaves the file at offset 44.
int64_t bytes_after_header(FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    long end = std::ftell(file);
    // An ftell failure gives -1, which this test refuses along with files shorter than the header.
    if (end < static_cast<long>(WAVE_HEADER_SIZE)) return -1;
    if (std::fseek(file, WAVE_HEADER_SIZE, SEEK_SET) != 0) return -1;
    return static_cast<int64_t>(end) - WAVE_HEADER_SIZE;
}

} // namespace

FILE* wave_file_open(const char* path, WAVEFORMATEX* format, uint32_t* dataSize) {
    FILE* file = file_open(path, "rb");
    if (!file) {
        // There but not opened: no regular file in the sound's place.
        if (path && path_exists(path))
            debug_log_text_text("Damaged sound file, not loaded: ", path);
        return nullptr;
    }

    uint8_t header[WAVE_HEADER_SIZE];
    ByteReader in(header, std::fread(header, 1, sizeof header, file));
    WAVEFORMATEX read{};
    bool ok = tag_is(in, "RIFF");
    in.u32(); // RIFF size
    // After a failed first tag the short circuit leaves these four bytes unread and the fields
    // below shift; ok is already false, so the file is refused whatever they hold.
    ok = ok && tag_is(in, "WAVE");
    in.u32(); // chunk id of "fmt "
    in.u32(); // chunk size
    read.wFormatTag = in.u16();
    read.nChannels = in.u16();
    read.nSamplesPerSec = in.u32();
    read.nAvgBytesPerSec = in.u32();
    read.nBlockAlign = in.u16();
    read.wBitsPerSample = in.u16();
    in.u32(); // chunk id of "data"
    uint32_t size = in.u32();
    int64_t held = ok && in.ok() ? bytes_after_header(file) : -1;

    if (held < 0 || !snd_format_playable(read)) {
        file_close(file);
        debug_log_text_text("Damaged sound file, not loaded: ", path);
        return nullptr;
    }
    if (format) *format = read;
    // A header announcing 1000 data bytes in a 544-byte file gives 500 here.
    if (dataSize) *dataSize = static_cast<uint32_t>(std::min<int64_t>(size, held));
    return file;
}

CWaveSoundRead::~CWaveSoundRead() {
    close();
}

int CWaveSoundRead::open(const char* path, uint32_t* size) {
    if (file_) close();
    file_ = wave_file_open(path, &format_, &dataSize_);
    if (!file_) return E_FAIL;
    dataStart_ = WAVE_HEADER_SIZE;
    position_ = 0;
    if (size) *size = dataSize_;
    return 0;
}

int CWaveSoundRead::read(uint32_t wanted, void* buffer, uint32_t* delivered) {
    if (delivered) *delivered = 0;
    if (!file_ || !buffer) return -1;
    // position_ stays at or below dataSize_, so the subtraction cannot wrap; at the end ask is 0
    // and the call still returns 0.
    uint32_t ask = std::min(wanted, dataSize_ - position_);
    uint32_t got = ask ? static_cast<uint32_t>(std::fread(buffer, 1, ask, file_)) : 0;
    position_ += got;
    if (delivered) *delivered = got;
    return 0;
}

int CWaveSoundRead::rewind() {
    if (!file_ || std::fseek(file_, dataStart_, SEEK_SET) != 0) return E_FAIL;
    position_ = 0;
    return 0;
}

int CWaveSoundRead::seek(uint32_t frame) {
    if (!file_) return E_FAIL;
    // In 64 bits: a huge frame must not wrap around to a small offset.
    uint64_t target = static_cast<uint64_t>(frame) * format_.nBlockAlign;
    if (target > dataSize_) return E_FAIL;
    // The move below goes forward from position_. With 4-byte frames and position_ 6000, frame
    // 1000 (byte 4000) rewinds to 0 and moves 4000; from position_ 1000 it moves 3000.
    if (target < position_ && rewind() != 0) return E_FAIL;
    if (std::fseek(file_, static_cast<long>(target - position_), SEEK_CUR) != 0) return E_FAIL;
    position_ = static_cast<uint32_t>(target);
    return 0;
}

int CWaveSoundRead::close() {
    file_close(file_);
    file_ = nullptr;
    return 0;
}
