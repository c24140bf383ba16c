// Fuzzes every pcx reader: the input as a file under a .pcx name (marker
// required) and under another name, through the 8-bit and the converting
// reader with each alpha kind, then the conversions on what was read; and the
// input as raw run-length data for each decoder and target, with guard bytes
// after the target. Besides crashes it traps on broken promises: a result
// that does not match the image, a picture outside the size cap, a store past
// a decoder's target, or an 8-bit picture that does not read back the same
// after the writer wrote it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

#include "render/pcx.h"

#include "fuzz_data_home.h"
#include "fuzz_scratch_file.h"

namespace {

// Pictures larger than this are skipped by the file readers, so each run
// stays fast; the readers' own cap is tested by the unit tests.
constexpr int64_t FUZZ_MAX_PIXELS = 1 << 18;

// Two names for the scratch file: links in a private folder, removed at exit.
struct Names {
    std::string folder, pcxName, datName;
    Names() {
        folder = fuzz_scratch_folder("pcx");
        const std::string target = "/proc/self/fd/" + std::to_string(scratch_fd());
        pcxName = folder + "/in.pcx";
        datName = folder + "/in.dat";
        std::error_code ec;
        std::filesystem::create_symlink(target, pcxName, ec);
        std::filesystem::create_symlink(target, datName, ec);
    }
    ~Names() {
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
};

const Names& names() {
    static Names n;
    return n;
}

int bytes_of(int bits) {
    return bits == 8 ? 1 : bits == 16 ? 2 : bits == 24 ? 3 : bits == 32 ? 4 : 0;
}

// A result must match its image: pixels within the cap, or nothing at all.
void check_result(const pcx& image, const uint8_t* result, int bits) {
    if (!result) {
        if (image.data() || image.width || image.height || image.bits) __builtin_trap();
        return;
    }
    if (result != image.data() || image.bits != bits) __builtin_trap();
    if (image.width < 1 || image.width > PCX_MAX_SIDE) __builtin_trap();
    if (image.height < 1 || image.height > PCX_MAX_SIDE) __builtin_trap();
    if (image.pixels.size() != static_cast<size_t>(image.pixel_count()) * bytes_of(bits))
        __builtin_trap();
}

// Every conversion on a read picture, on copies made in memory.
void exercise(const pcx& source, const uint8_t* data, size_t size) {
    const uint8_t pick = size ? data[size / 2] : 0;
    pcx image;
    image.create_virtual(source.width, source.height, "copy", source.bits);
    image.pixels = source.pixels;
    image.format = source.format;
    std::memcpy(image.palette, source.palette, sizeof image.palette);

    image.apply_color_key(pick & 1 ? PCX_DEFAULT_KEY : 0x123456, pick & 2);
    image.set_alpha(pick);
    image.recolor(0xFF000000u | pick);
    image.make_opaque();
    image.fill(0x80FF8040u ^ pick);
    image.pixels = source.pixels;
    for (int factor : {1, 2, 3, 1 + pick % 17}) {
        std::unique_ptr<pcx> scaled = image.downscale(factor, -1, -1);
        if (scaled &&
            (scaled->width != image.width / factor || scaled->height != image.height / factor))
            __builtin_trap();
    }
    image.sample_bilinear_16(pick / 7.0, image.height - pick / 11.0);
    image.sample_bilinear_32(-1.0, 1e30);
    image.get_data(image.width - 1, image.height - 1);
    image.set_data(0, 0, pick);
    std::vector<uint8_t> target(static_cast<size_t>(64 * 64 * 4), 0);
    image.copy_rect_out(target.data(), pick % 8 - 2, pick % 5, 64 * 4, pick % 3, 0, 70, 70, 64, 64);
    const int32_t w = 1 + pick % 40, h = 1 + (pick >> 3) % 40;
    if (image.set_width(w, pick) == 0 && image.width != w) __builtin_trap();
    if (image.set_height(h, pick) == 0 && image.height != h) __builtin_trap();
    if (image.pixels.size() != static_cast<size_t>(image.pixel_count()) * bytes_of(image.bits))
        __builtin_trap();
}

// An 8-bit picture written by the writer reads back the same.
void check_round_trip(const pcx& image) {
    const std::vector<uint8_t> file = image.encode();
    if (file.empty()) __builtin_trap();
    if (!write_scratch(file.data(), file.size())) return;
    pcx back;
    if (!back.load(names().pcxName.c_str())) __builtin_trap();
    if (back.width != image.width || back.height != image.height || back.pixels != image.pixels ||
        std::memcmp(back.palette, image.palette, sizeof back.palette) != 0)
        __builtin_trap();
}

// The decoders on the raw input, into targets with guard bytes after them.
void fuzz_decoders(const uint8_t* data, size_t size) {
    if (size < 4) return;
    pcx image;
    image.width = 1 + data[0] % 48;
    image.height = 1 + data[1] % 48;
    image.format = data[2] % 7;
    for (int i = 0; i < 256; ++i)
        image.palette[i][0] = image.palette[i][1] = image.palette[i][2] = static_cast<uint8_t>(i);
    const uint8_t* source = data + 4;
    const size_t length = size - 4;
    const int alphaKind = data[3] % 6;
    constexpr uint8_t GUARD = 0xA5;
    for (int bits : {8, 16, 24, 32}) {
        const int64_t full = image.pixel_count() * bytes_of(bits);
        // A target shorter than the picture as often as a full one.
        const int64_t room = data[3] & 0x80 ? full : full * (1 + data[2] % 8) / 9;
        std::vector<uint8_t> target(static_cast<size_t>(room) + 16, GUARD);
        // The limit is the target's length: bytes, and pixels for 8 bits alike.
        image.decode_8bit(source, length, target.data(), bits, room, alphaKind);
        for (size_t i = static_cast<size_t>(room); i < target.size(); ++i)
            if (target[i] != GUARD) __builtin_trap();
        if (bits == 8) continue;
        for (int planes : {3, 4}) {
            std::fill(target.begin(), target.end(), GUARD);
            if (planes == 3)
                image.decode_24bit(source, length, target.data(), static_cast<size_t>(room), bits);
            else
                image.decode_32bit(source, length, target.data(), static_cast<size_t>(room), bits);
            for (size_t i = static_cast<size_t>(room); i < target.size(); ++i)
                if (target[i] != GUARD) __builtin_trap();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    fuzz_decoders(data, size);

    PcxHeader header;
    for (const char* name : {"in.pcx", "in.dat"}) {
        if (pcx_read_header(data, size, name, &header) == 0) {
            if (header.width < 1 || header.width > PCX_MAX_SIDE || header.height < 1 ||
                header.height > PCX_MAX_SIDE || header.decodeWidth < header.width ||
                header.decodeWidth > header.width + 1)
                __builtin_trap();
            if (int64_t{header.decodeWidth} * header.height > FUZZ_MAX_PIXELS) return 0;
        }
    }
    if (names().folder.empty() || !write_scratch(data, size)) return 0;

    // In order: the 8-bit reader, then the converting reader with each alpha
    // kind; first under the .pcx name, then under the other.
    std::vector<std::unique_ptr<pcx>> read;
    for (const std::string* path : {&names().pcxName, &names().datName}) {
        auto image = std::make_unique<pcx>();
        check_result(*image, image->load(path->c_str()), 8);
        read.push_back(std::move(image));
        for (int kind : {PCX_ALPHA_NONE, PCX_ALPHA_KEY, PCX_ALPHA_ROWS, 7}) {
            auto wide = std::make_unique<pcx>();
            check_result(*wide, wide->load_converted(path->c_str(), kind, kind != 7), 16);
            read.push_back(std::move(wide));
        }
    }
    // A .pcx name reads nothing that another name does not.
    if (read[0]->data() && !read[5]->data()) __builtin_trap();

    for (const auto& image : read)
        if (image->data()) exercise(*image, data, size);
    if (read[5]->data()) check_round_trip(*read[5]);
    return 0;
}
