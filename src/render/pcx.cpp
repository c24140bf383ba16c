// The pcx image: construction, the header check, the file readers, pixel
// access and reshaping.
#include "render/pcx.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/byte_reader.h"
#include "core/debug_log.h"
#include "core/fatal_box.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/program_state.h"
#include "platform/folders.h"
#include "render/pcx_marker.h"
#include "render/pcx_pixels.h"

using namespace pcx_pixels;

namespace {

// No picture within the size cap needs more: four planes of run pairs.
constexpr int64_t MAX_FILE_BYTES =
    2 * int64_t{PCX_MAX_SIDE} * PCX_MAX_SIDE * 4 + PCX_HEADER_SIZE + PCX_PALETTE_SIZE + 1;

// Tests just the last character, so "a.pcx" and "A.PCX" match while "a.dat", an empty name and
// null do not.
bool name_ends_in_x(const char* name) {
    const size_t n = name ? std::strlen(name) : 0;
    return n > 0 && (name[n - 1] == 'x' || name[n - 1] == 'X');
}

// Reads a picture file whole and its header. A file that is there but
// cannot be used (no regular file, too large, a header no picture has) is
// logged by name; a missing one is left to the caller to report.
bool read_picture_file(const char* path, std::vector<uint8_t>* file, PcxHeader* header) {
    // Stays false when the file could not be opened; the path test below then tells a file that
    // exists but did not open from one that is missing.
    bool opened = false;
    if (file_read_all(path, MAX_FILE_BYTES, file, &opened) &&
        pcx_read_header(file->data(), file->size(), path, header) == 0)
        return true;
    if (opened || platform::path_exists(resolve_content_path(path)))
        debug_log_text_text("Damaged picture file, not loaded: ", path ? path : "");
    return false;
}

void put16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

} // namespace

// Rewrites the size fields of the header it is given, so callers pass a copy when the file data
// must stay as it was. A name that does not end in x passes without the marker, and its sizes are
// then left alone.
int pcx_check_own_header(uint8_t* header, const char* name) {
    if (!header) return PCX_HEADER_BAD_SIZE;
    const bool marked = header[PCX_MARKER_OFFSET] == PCX_OWN_MARKER;
    if (!marked && name_ends_in_x(name)) return PCX_HEADER_NOT_OURS;
    ByteReader r(header, PCX_HEADER_SIZE);
    r.seek(8);
    // Bytes 8 and 9 hold Xmax. A marked header with a nonzero Xmax already carries its size and is
    // left unchanged.
    if (marked && r.u16() == 0) {
        r.seek(PCX_HIDDEN_XMAX_OFFSET);
        const uint32_t xmax = pcx_restore_size(r.u32(), PCX_HIDDEN_XMAX_KEY);
        r.seek(PCX_HIDDEN_YMAX_OFFSET);
        const uint32_t ymax = pcx_restore_size(r.u32(), PCX_HIDDEN_YMAX_KEY);
        // Both values are checked before either is stored, so a refused header keeps its old
        // bytes. Each must fit the 16-bit field that put16 fills.
        if (!r.ok() || xmax > 0xFFFF || ymax > 0xFFFF) return PCX_HEADER_BAD_SIZE;
        put16(header + 8, xmax);
        put16(header + 10, ymax);
    }
    return PCX_HEADER_OK;
}

int pcx_read_header(const uint8_t* data, size_t length, const char* name, PcxHeader* out) {
    if (!data || !out || length < static_cast<size_t>(PCX_HEADER_SIZE)) return -1;
    // The check below may write the restored size into the header; working on a copy keeps the
    // caller's data unchanged.
    uint8_t header[PCX_HEADER_SIZE];
    std::memcpy(header, data, sizeof header);
    const int own = pcx_check_own_header(header, name);
    if (own == PCX_HEADER_NOT_OURS) {
        // A picture that is not the program's own: the installation is
        // damaged. The corrupted-graphics box (once) and the quit flag; the
        // picture still loads and the program ends on the next frame.
        debug_log_text_text("Corrupted graphics file: ", name ? name : "");
        // exchange returns the previous value, so one caller alone sees false and opens the box,
        // even when several threads load pictures at once.
        static std::atomic<bool> boxShown{false};
        if (!boxShown.exchange(true)) fatal_corrupted_graphics_box();
        g_quitNow = 1;
    } else if (own != PCX_HEADER_OK) {
        return -1;
    }
    ByteReader r(header, sizeof header);
    r.seek(3);
    const uint32_t planeBits = r.u8();
    r.seek(8);
    // The header stores the last coordinate, not the size: Xmax 639 gives 640. Adding 1 to an
    // unsigned field also means a side is at least 1, so the test below needs an upper limit only.
    const int64_t w = int64_t{r.u16()} + 1;
    const int64_t h = int64_t{r.u16()} + 1;
    r.seek(65);
    const uint32_t planes = r.u8();
    if (!r.ok() || w > PCX_MAX_SIDE || h > PCX_MAX_SIDE) return -1;
    out->width = static_cast<int32_t>(w);
    out->height = static_cast<int32_t>(h);
    // Rounds up to even: 5 becomes (5 + 1) & ~1 = 6, while 640 becomes 641 & ~1 = 640.
    out->decodeWidth = static_cast<int32_t>((w + 1) & ~int64_t{1});
    // 8 bits in 1 plane give 8, in 3 planes 24, in 4 planes 32. The loaders choose their decoder
    // by this product.
    out->depth = static_cast<int32_t>((planeBits * planes) & 0xFF);
    return 0;
}

// Fills three of the four bytes of an entry; the spare byte keeps its value.
int pcx_palette_from_tail(const uint8_t* buffer, int64_t length, pcx* image) {
    if (!buffer || !image || length < PCX_PALETTE_SIZE) return -1;
    const uint8_t* p = buffer + (length - PCX_PALETTE_SIZE);
    for (int i = 0; i < 256; ++i, p += 3) {
        image->palette[i][0] = p[0];
        image->palette[i][1] = p[1];
        image->palette[i][2] = p[2];
    }
    return 0;
}

int pcx_palette_from_file_end(const char* path, pcx* image) {
    if (!image) return -1;
    FILE* f = file_open(path, "rb");
    if (!f) return -1;
    uint8_t tail[PCX_PALETTE_SIZE];
    // Seeking back 768 bytes fails in a shorter file. The palette is touched only after a complete
    // read, so a failure leaves it as it was.
    const bool ok = std::fseek(f, -PCX_PALETTE_SIZE, SEEK_END) == 0 &&
                    std::fread(tail, 1, sizeof tail, f) == sizeof tail;
    file_close(f);
    return ok ? pcx_palette_from_tail(tail, sizeof tail, image) : -1;
}

pcx::pcx(const char* imageName) {
    // Null means no loading at all, while an empty name is passed on as a blank so that it takes
    // the path of a file that cannot be found.
    if (imageName) load(*imageName ? imageName : " ");
}

pcx::~pcx() = default;

void pcx::free_pixels() {
    // Swapping with an empty temporary gives the memory back at once; clear() would keep the
    // capacity.
    std::vector<uint8_t>().swap(pixels);
    width = 0;
    height = 0;
    bits = 0;
}

void pcx::set_name(const char* imageName) {
    // Zeroing the whole array and copying one byte less than its size leaves a terminator even
    // after a name of 255 characters or more.
    std::memset(name, 0, sizeof name);
    if (imageName) std::strncpy(name, imageName, sizeof name - 1);
}

int pcx::create_virtual(int32_t w, int32_t h, const char* imageName, int32_t colorBits) {
    free_pixels();
    for (int i = 0; i < 256; ++i) {
        palette[i][0] = palette[i][1] = palette[i][2] = static_cast<uint8_t>(i);
        palette[i][3] = 0;
    }
    if (bytes_per_pixel(colorBits) == 0) {
        debug_log_text_text("Error in virtual PCX: invalid a_colorbits. Name:",
                            imageName ? imageName : "");
        colorBits = 8;
    }
    transparentIndex = 254;
    keyColour = PCX_DEFAULT_KEY;
    set_name(imageName);
    isVirtual = 1;
    format = colorBits == 8    ? PCX_FORMAT_INDEXED
             : colorBits == 16 ? PCX_FORMAT_RGB565
             : colorBits == 24 ? PCX_FORMAT_RGB24
                               : PCX_FORMAT_ARGB32;
    // The size is tested after palette, name and format are set, so a refused size leaves a named
    // image without pixels, its width, height and bits still 0 from free_pixels.
    if (w < 1 || h < 1 || w > PCX_MAX_SIDE || h > PCX_MAX_SIDE) return -1;
    pixels.assign(static_cast<size_t>(int64_t{w} * h * bytes_per_pixel(colorBits)), 0);
    width = w;
    height = h;
    bits = colorBits;
    return 0;
}

uint8_t* pcx::load(const char* path) {
    // The old picture goes before the new one is read, so a failed load leaves the image empty,
    // not with its former pixels.
    free_pixels();
    std::vector<uint8_t> file;
    PcxHeader header;
    if (!read_picture_file(path, &file, &header)) return nullptr;
    // The result is not needed: a file too short for a palette keeps the one the image already
    // has.
    pcx_palette_from_tail(file.data(), static_cast<int64_t>(file.size()), this);

    // Rows decode at the even width; a guard after the pixels shows a decoder
    // that wrote past its picture.
    constexpr uint8_t GUARD = 0x61;
    const int64_t count = int64_t{header.decodeWidth} * header.height;
    pixels.assign(static_cast<size_t>(count + 10), GUARD);
    // Size, bits and format must be set before decoding, because the decoder works with the
    // image's current width and height.
    width = header.decodeWidth;
    height = header.height;
    bits = 8;
    format = PCX_FORMAT_INDEXED;
    isVirtual = 0;
    if (header.depth == 8)
        decode_8bit(file.data() + PCX_HEADER_SIZE, file.size() - PCX_HEADER_SIZE, pixels.data(), 8,
                    count, PCX_ALPHA_NONE);
    // The first byte after the picture still holds the guard value unless a decoder ran over the
    // end. The test has to come before the resize that cuts the guard off.
    if (pixels[static_cast<size_t>(count)] != GUARD) {
        debug_log_line("Error in pcx, block overwrite in decode:");
        debug_log_line(path);
    }
    pixels.resize(static_cast<size_t>(count));
    // Drops the column added by rounding: a picture 5 wide was decoded in rows of 6, and the sixth
    // byte of each row goes here.
    set_width(header.width, 0);
    set_name(path);
    return data();
}

uint8_t* pcx::load_converted(const char* path, int alphaKind, bool paletteFromFile) {
    free_pixels();
    // The format is settled before decoding since it selects the 16-bit layout. An alpha kind
    // other than the three named keeps the image's format if that is a 16-bit one.
    if (alphaKind == PCX_ALPHA_NONE)
        format = PCX_FORMAT_RGB565;
    else if (alphaKind == PCX_ALPHA_KEY)
        format = PCX_FORMAT_ARGB1555;
    else if (alphaKind == PCX_ALPHA_ROWS)
        format = PCX_FORMAT_ARGB4444;
    else if (format != PCX_FORMAT_ARGB1555 && format != PCX_FORMAT_RGB565 &&
             format != PCX_FORMAT_ARGB4444)
        format = PCX_FORMAT_RGB565; // the image is 16-bit whatever it was before

    std::vector<uint8_t> file;
    PcxHeader header;
    if (!read_picture_file(path, &file, &header)) return nullptr;
    const uint8_t* source = file.data() + PCX_HEADER_SIZE;
    const size_t sourceLength = file.size() - PCX_HEADER_SIZE;
    const size_t bytes = static_cast<size_t>(int64_t{header.decodeWidth} * header.height * 2);
    width = header.decodeWidth;
    height = header.height;
    bits = 16;
    isVirtual = 0;

    if (header.depth == 8) {
        // Without this the indices are converted through the palette the image already holds,
        // which lets a caller supply its own colours beforehand.
        if (paletteFromFile)
            pcx_palette_from_tail(file.data(), static_cast<int64_t>(file.size()), this);
        pixels.assign(bytes, 0);
        decode_8bit(source, sourceLength, pixels.data(), 16, static_cast<int64_t>(bytes),
                    alphaKind);
        set_width(header.width, 0);
        set_name(path);
    } else if (header.depth == 24) {
        pixels.assign(bytes, 0xFF);
        decode_24bit(source, sourceLength, pixels.data(), bytes, 16);
        set_width(header.width, 0);
        set_name(path);
        // Runs after the crop, so the corner pixel belongs to the real picture and not to the
        // rounding column, and before the keying, so it is read as decoded.
        palette_from_bottom_right();
        apply_color_key(PCX_DEFAULT_KEY, false);
    } else {
        // Each depth other than 8 and 24 ends up here, and the format chosen from the alpha kind
        // is replaced.
        format = PCX_FORMAT_ARGB4444;
        pixels.assign(bytes, 0xFF);
        decode_32bit(source, sourceLength, pixels.data(), bytes, 16);
        set_width(header.width, 0);
        set_name(path);
        palette_from_bottom_right();
    }
    return data();
}

// Every palette entry becomes the bottom-right pixel read as RGB565.
void pcx::palette_from_bottom_right() {
    if (!holds_picture(*this) || bits != 16) return;
    // Each channel moves to the top of its byte with the low bits zero: 0xF81F gives red 248,
    // green 0 and blue 248.
    const uint32_t v = load16(pixels.data() + (pixel_count() - 1) * 2);
    for (auto& entry : palette) {
        entry[0] = static_cast<uint8_t>(v >> 8 & 0xF8);
        entry[1] = static_cast<uint8_t>(v >> 3 & 0xFC);
        entry[2] = static_cast<uint8_t>(v << 3 & 0xFF);
    }
}

int pcx::make_from_rows(const void* source, int32_t pitch, int32_t w, int32_t h) {
    free_pixels();
    // The width is capped before w * 2 is computed, so the product cannot overflow. A refused call
    // has already freed the old pixels.
    if (!source || w < 1 || h < 1 || w > PCX_MAX_SIDE || h > PCX_MAX_SIDE || pitch < w * 2)
        return -1;
    const size_t rowBytes = static_cast<size_t>(w) * 2;
    pixels.resize(rowBytes * static_cast<size_t>(h));
    const uint8_t* from = static_cast<const uint8_t*>(source);
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(pixels.data() + y * rowBytes, from + static_cast<int64_t>(y) * pitch, rowBytes);
    width = w;
    height = h;
    bits = 16;
    format = PCX_FORMAT_RGB565;
    set_name("capt16");
    return 0;
}

uint32_t pcx::get_data(int32_t x, int32_t y) {
    // Computed in 64 bits, so extreme coordinates cannot wrap round to an index inside the
    // picture.
    const int64_t index = int64_t{x} + int64_t{y} * width;
    if (!holds_picture(*this) || index < 0 || index >= pixel_count()) {
        // The program-level quit flag belongs here too once it exists.
        debug_log_line("PCX get_data index out of range or data NULL!");
        return 0;
    }
    const uint8_t* p = pixels.data() + index * bytes_per_pixel(bits);
    switch (bits) {
    case 8:
        return p[0];
    case 16:
        return load16(p);
    case 24:
        // Blue is stored first, so bytes 0x10, 0x20, 0x30 read as 0x302010.
        return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
    case 32:
        return load32(p);
    default:
        return 0;
    }
}

// Returns 0 whether the pixel was stored or refused; the log line is the one sign of a refusal.
int pcx::set_data(int32_t x, int32_t y, uint32_t value) {
    const int64_t index = int64_t{x} + int64_t{y} * width;
    if (!holds_picture(*this) || index < 0 || index >= pixel_count()) {
        debug_log_line("PCX get_data index out of range or data NULL!");
        return 0;
    }
    set_pixel_at(index, value);
    return 0;
}

// Takes the value in the image's own layout and cuts it to the pixel size; unlike fill it converts
// no colour and logs nothing.
void pcx::set_pixel_at(int64_t index, uint32_t value) {
    if (!holds_picture(*this) || index < 0 || index >= pixel_count()) return;
    uint8_t* p = pixels.data() + index * bytes_per_pixel(bits);
    switch (bits) {
    case 8:
        p[0] = static_cast<uint8_t>(value);
        break;
    case 16:
        store16(p, static_cast<uint16_t>(value));
        break;
    case 24:
        p[0] = static_cast<uint8_t>(value);
        p[1] = static_cast<uint8_t>(value >> 8);
        p[2] = static_cast<uint8_t>(value >> 16);
        break;
    default:
        store32(p, value);
        break;
    }
}

void pcx::fill(uint32_t colour) {
    if (!holds_picture(*this)) return;
    uint32_t v = colour;
    // Only 16-bit images need a conversion. At 8 bits the low byte of the colour is used as the
    // palette index, and at 24 bits the alpha byte is dropped.
    if (bits == 16) {
        if (format == PCX_FORMAT_ARGB1555)
            v = to_argb1555(colour);
        else if (format == PCX_FORMAT_RGB565)
            v = to_rgb565(colour);
        else if (format == PCX_FORMAT_ARGB4444)
            v = to_argb4444(colour);
    }
    const int64_t n = pixel_count();
    uint8_t* p = pixels.data();
    switch (bits) {
    case 8:
        std::memset(p, static_cast<uint8_t>(v), static_cast<size_t>(n));
        return;
    case 16:
        for (int64_t i = 0; i < n; ++i)
            store16(p + i * 2, static_cast<uint16_t>(v));
        return;
    case 24:
        for (int64_t i = 0; i < n; ++i) {
            p[i * 3] = static_cast<uint8_t>(v);
            p[i * 3 + 1] = static_cast<uint8_t>(v >> 8);
            p[i * 3 + 2] = static_cast<uint8_t>(v >> 16);
        }
        return;
    default:
        for (int64_t i = 0; i < n; ++i)
            store32(p + i * 4, v);
        return;
    }
}

int pcx::set_width(int32_t newWidth, uint8_t fillByte) {
    if (!holds_picture(*this) || newWidth <= 0 || newWidth > PCX_MAX_SIDE) return -1;
    if (newWidth == width) return 0;
    const size_t bpp = static_cast<size_t>(bytes_per_pixel(bits));
    const size_t oldRow = static_cast<size_t>(width) * bpp;
    const size_t newRow = static_cast<size_t>(newWidth) * bpp;
    // Narrowing copies just the new row length and so crops on the right; widening copies the old
    // row and leaves the fill bytes behind it. The fill works by byte, so 0xFF makes 16-bit pixels
    // of 0xFFFF.
    const size_t keep = std::min(oldRow, newRow);
    std::vector<uint8_t> resized(newRow * static_cast<size_t>(height), fillByte);
    // Every row starts at a new offset when the width changes, hence the second buffer; set_height
    // can resize in place because its rows do not move.
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(resized.data() + y * newRow, pixels.data() + y * oldRow, keep);
    pixels.swap(resized);
    width = newWidth;
    return 0;
}

int pcx::set_height(int32_t newHeight, uint8_t fillByte) {
    if (!holds_picture(*this) || newHeight <= 0 || newHeight > PCX_MAX_SIDE) return -1;
    if (newHeight == height) return 0;
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(bytes_per_pixel(bits));
    // First brings the buffer to exactly the current rows. Any surplus bytes would otherwise
    // become part of the new rows in place of the fill byte.
    pixels.resize(row * static_cast<size_t>(height));
    pixels.resize(row * static_cast<size_t>(newHeight), fillByte);
    height = newHeight;
    return 0;
}

// Can differ from the image's own bits: an indexed picture has 8 there but counts as 16 here, so
// this value does not give the size of a stored pixel.
int32_t pcx::texture_bits() const {
    switch (format) {
    case PCX_FORMAT_INDEXED:
    case PCX_FORMAT_ARGB1555:
    case PCX_FORMAT_RGB565:
    case PCX_FORMAT_ARGB4444:
        return 16;
    case PCX_FORMAT_RGB24:
        return 24;
    default:
        return 32;
    }
}

// Must stay in step with texture_bits: an indexed picture, 16 bits there, has no alpha here.
int32_t pcx::texture_alpha_bits() const {
    switch (format) {
    case PCX_FORMAT_INDEXED:
    case PCX_FORMAT_RGB565:
    case PCX_FORMAT_RGB24:
        return 0;
    case PCX_FORMAT_ARGB1555:
        return 1;
    case PCX_FORMAT_ARGB4444:
        return 4;
    default:
        return 8;
    }
}
