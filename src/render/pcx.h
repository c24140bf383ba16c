#pragma once
// pcx: one picture in memory, in one of six pixel formats with a 256-colour
// palette; the PCX readers and their run-length decoders, the 8-bit writer,
// pixel access and the conversions textures need.
//
// Every picture the game reads is a PCX file: a 128-byte header, one
// run-length stream for the whole picture and, for 8-bit files, the palette in
// the last 768 bytes. A byte above 192 repeats the next byte (byte - 192)
// times; any other byte, 192 included, is one value. Rows are decoded with the
// width rounded up to even and cropped afterwards.
//
// Pictures from outside are not trusted: sizes are capped at PCX_MAX_SIDE a
// side and computed in 64 bits, every decoder stops at the end of its source
// and of its target, and data that ends early reads as zero bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

constexpr int PCX_MAX_SIDE = 4096;
constexpr int PCX_HEADER_SIZE = 128;
constexpr int PCX_PALETTE_SIZE = 768;
constexpr int PCX_NAME_SIZE = 256; // 255 characters and the terminator

// Pixel format codes.
enum : uint32_t {
    PCX_FORMAT_INDEXED = 0,  // 8 bits: palette index
    PCX_FORMAT_ARGB1555 = 1, // 16 bits: alpha bit 15, R 10-14, G 5-9, B 0-4
    PCX_FORMAT_RGB565 = 2,   // 16 bits: R 11-15, G 5-10, B 0-4
    PCX_FORMAT_ARGB4444 = 3, // 16 bits: A 12-15, R 8-11, G 4-7, B 0-3
    PCX_FORMAT_RGB24 = 4,    // 24 bits: bytes B, G, R
    PCX_FORMAT_ARGB32 = 5,   // 32 bits: bytes B, G, R, A (the word 0xAARRGGBB)
};

// Alpha kinds of the readers: how a palette index becomes alpha.
constexpr int PCX_ALPHA_NONE = 0; // opaque; 16-bit pictures in RGB565
constexpr int PCX_ALPHA_KEY = 1;  // the transparent index is clear; ARGB1555
constexpr int PCX_ALPHA_ROWS = 4; // each palette row of 16 one step clearer; ARGB4444

// The key colour that stands for "transparent" in true-colour pictures.
constexpr uint32_t PCX_DEFAULT_KEY = 0xff00ff;

// Results of pcx_check_own_header.
constexpr int PCX_HEADER_OK = 0;
constexpr int PCX_HEADER_NOT_OURS = -1; // a .pcx picture without the program's marker
constexpr int PCX_HEADER_BAD_SIZE = -2; // hidden size out of range

class pcx;

// What the readers take from a header, after the own-file check.
struct PcxHeader {
    int32_t width = 0;       // Xmax + 1
    int32_t height = 0;      // Ymax + 1
    int32_t decodeWidth = 0; // width rounded up to even: the row length of the stream
    int32_t depth = 0;       // bits per plane times planes, as a byte: 8, 24 or other
};

// The own-file check on a 128-byte header read from the file called name: a
// name ending in x or X needs the program's marker (PCX_HEADER_NOT_OURS
// otherwise). A marked header with Xmax 0 gets its true Xmax and Ymax back in
// place (PCX_HEADER_BAD_SIZE when they do not fit a header field).
int pcx_check_own_header(uint8_t* header, const char* name);

// The own-file check and the size of a whole file (or lake-file entry) in
// memory, for every loader that decodes PCX data itself. 0 with *out filled;
// -1 when the data is shorter than a header, its hidden size is out of range
// or a side is outside 1..PCX_MAX_SIDE. The data is not changed. A picture
// without the program's marker is logged, shows the corrupted-graphics box
// (once a run) and sets the quit flag, and still reads: the program ends on
// the next frame.
int pcx_read_header(const uint8_t* data, size_t length, const char* name, PcxHeader* out);

// Palette from the last 768 bytes of a buffer into R, G, B of the 256
// entries; -1 (palette unchanged) when the buffer is shorter than that.
int pcx_palette_from_tail(const uint8_t* buffer, int64_t length, pcx* image);

// The same from the end of a file; -1 when it cannot be read or is too short.
int pcx_palette_from_file_end(const char* path, pcx* image);

class pcx {
public:
    // With a name, loads that file with pcx::load; an empty name fails like a
    // missing file. Without one the image stays empty.
    explicit pcx(const char* name = nullptr);
    ~pcx();
    pcx(const pcx&) = delete;
    pcx& operator=(const pcx&) = delete;

    // An image made in memory: grey-ramp palette, all pixels zero, virtual
    // flag 1. Bits other than 8, 16, 24, 32 are logged and become 8. -1
    // (no pixels) when a side is outside 1..PCX_MAX_SIDE.
    int create_virtual(int32_t w, int32_t h, const char* imageName, int32_t colorBits);

    // An 8-bit image (format 0) of an 8-bit file; the pixel buffer, or null
    // when the file cannot be read or is refused. Files of other depths are
    // not decoded: their pixels are the fill byte 0x61.
    uint8_t* load(const char* path);

    // A 16-bit image of any file: RGB565, ARGB1555 or ARGB4444 by alpha kind
    // 0, 1 or 4 (three-plane files keyed with magenta, four-plane files always
    // ARGB4444). The pixel buffer, or null.
    uint8_t* load_converted(const char* path, int alphaKind, bool paletteFromFile);

    // A 16-bit RGB565 image "capt16" copied from rows of memory (screen
    // captures): w x 2 bytes from each of h rows lying pitch bytes apart.
    // -1 for a bad size or a pitch shorter than a row.
    int make_from_rows(const void* source, int32_t pitch, int32_t w, int32_t h);

    // Decoders: source is run-length data of sourceLength bytes, target a
    // pixel buffer of this image's current width and height; the format
    // selects the 16-bit layout. Decoding stops at the end of the source
    // (the rest reads as zero bytes) and never stores past the target: limit
    // is the target's length in bytes (in pixels for an 8-bit target).
    // 0, or -1 when there is nothing to decode into.
    int decode_8bit(const uint8_t* source, size_t sourceLength, void* target, int targetBits,
                    int64_t limit, int alphaKind);
    // Three (R, G, B) and four (R, G, B, A) planes a row; a run never carries
    // into the next row. targetLength in bytes.
    int decode_24bit(const uint8_t* source, size_t sourceLength, void* target, size_t targetLength,
                     int targetBits);
    int decode_32bit(const uint8_t* source, size_t sourceLength, void* target, size_t targetLength,
                     int targetBits);

    // Alpha of a palette index: 0 or 1 (ARGB1555), 0..15 (ARGB4444), 0..255
    // (other formats).
    uint32_t palette_alpha(uint32_t index, int alphaKind, uint32_t pixelFormat) const;

    // Pixel at (x, y): the index, the raw 16-bit value, 0xRRGGBB or
    // 0xAARRGGBB. Out of range, or no pixels: logged, nothing stored, 0.
    uint32_t get_data(int32_t x, int32_t y);
    int set_data(int32_t x, int32_t y, uint32_t value);
    // Stores by linear index; an index outside the picture is ignored.
    void set_pixel_at(int64_t index, uint32_t value);
    // Every pixel gets the colour 0xAARRGGBB in the image's format.
    void fill(uint32_t colour);

    // Bilinear samples at real coordinates (the pixel and its right, lower and
    // lower-right neighbours; coordinates are held inside the picture).
    uint16_t sample_bilinear_16(double x, double y) const;
    uint32_t sample_bilinear_32(double x, double y) const;
    // sample_bilinear_16 at (xs[i], y) into out[i] for each of the count
    // points: a row of an enlarged picture in one call.
    void sample_bilinear_16_row(const double* xs, int32_t count, double y, uint16_t* out) const;

    // Copies pixels into another buffer of targetPitch bytes a row: 16-bit
    // images the w x h block at (sourceX, sourceY) without 0xF81F pixels,
    // 32-bit images the block as it is, 8- and 24-bit images the whole picture.
    // The copy is held inside the picture and inside the target: nothing is
    // stored left of or above it, nor at or beyond clipRight and clipBottom
    // (for 8 and 24 bits the current viewport's right and bottom edges, else
    // the target's width and height). -1 for other bit counts, else 0.
    int copy_rect_out(void* target, int32_t targetX, int32_t targetY, int32_t targetPitch,
                      int32_t sourceX, int32_t sourceY, int32_t w, int32_t h, int32_t clipRight,
                      int32_t clipBottom) const;

    // New width or height: rows (or new rows) padded with the fill byte, or
    // cropped on the right (at the bottom). -1 without pixels or for a size
    // outside 1..PCX_MAX_SIDE; 0 when done or unchanged.
    int set_width(int32_t newWidth, uint8_t fillByte);
    int set_height(int32_t newHeight, uint8_t fillByte);

    // A new (w / factor) x (h / factor) image "scaled" of factor x factor
    // block averages (w or h below 0: the image's own); null when a side is 0
    // or the format cannot be scaled.
    std::unique_ptr<pcx> downscale(int32_t factor, int32_t w, int32_t h) const;

    void apply_color_key(uint32_t key, bool bleed);
    void set_alpha(uint32_t level);
    void recolor(uint32_t colour);
    void make_opaque();

    // Bits and alpha bits of a texture made from this format.
    int32_t texture_bits() const;
    int32_t texture_alpha_bits() const;

    // A complete 8-bit PCX file carrying the program's marker, or an empty
    // buffer when the image is not 8-bit or has no pixels.
    std::vector<uint8_t> encode() const;
    // 0 written; -1 not 8-bit (nothing opened) or encoding failed (logged);
    // -2 the file cannot be created; -3 short write.
    int write(const char* path) const;

    // The pixel buffer, or null when there is none.
    uint8_t* data() { return pixels.empty() ? nullptr : pixels.data(); }
    const uint8_t* data() const { return pixels.empty() ? nullptr : pixels.data(); }
    int64_t pixel_count() const { return static_cast<int64_t>(width) * height; }
    // Frees the pixels; width, height and bits become 0.
    void free_pixels();

    uint8_t palette[256][4] = {}; // R, G, B, spare
    char name[PCX_NAME_SIZE] = {};
    uint8_t isVirtual = 0;
    std::vector<uint8_t> pixels; // width x height pixels, row after row, no padding
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
    uint32_t transparentIndex = 254;
    uint32_t keyColour = PCX_DEFAULT_KEY;
    uint32_t format = PCX_FORMAT_INDEXED;

private:
    void set_name(const char* imageName);
    int decode_planes(const uint8_t* source, size_t sourceLength, void* target, size_t targetLength,
                      int targetBits, int planes);
    void palette_from_bottom_right();
};
