#pragma once
// sprite: a picture with frames read from a .spr file (pointers, HUD and menu
// pictures, icons, tackle pictures, the glyph sets of the fonts). After
// loading, the frames can be packed into 16-bit sheet textures ("SPR3D"
// sheets) and drawn as textured rectangles; the pixels are then dropped.
//
// .spr file, little-endian:
//   0  u8   frame count (0: the first int32 of the extra block)
//   1  u8   bytes per pixel: 1 palette index, 2 16-bit colour
//   2  u8   compression: 0 raw, 1 runs in frame order, 2 runs in pixel order
//   3  u8   alpha mode: 1 ARGB4444 sheets (2-byte pixels copied unchanged),
//           0 ARGB1555 with colour-key bleeding, other ARGB1555 without
//   4  u16  cell width (every frame)   6  u16  height (every frame)
//   8  u16  transparent value: palette index or RGB565 colour
//   10 u16  extra block length, then the extra block
//   frames x i16 frame widths (0..cell width), frames x i16 vertical offsets
//   pixel data of frames x height x width pixels (frame after frame, row
//   after row; a narrow frame uses the first columns of each row)
//   768 bytes of palette (R, G, B) when bytes per pixel is 1
// Runs are pairs of (one pixel value, one count byte); compression 2 runs
// over the pixels column by column: for each x, for each y, the value of that
// pixel in frame 1, 2, ... n.
//
// Nothing read from a file is trusted: the frame tables and the pixel data
// must be present before anything is allocated, sizes are computed in 64
// bits and capped, frame widths must fit the cell and runs must fit the
// image; a broken file is refused and leaves the sprite empty.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class TextureWrapper;
class pcx;

constexpr int SPRITE_HEADER_SIZE = 12;
constexpr int SPRITE_NAME_SIZE = 245; // 244 characters and the terminator
constexpr int SPRITE_PALETTE_BYTES = 768;
constexpr uint16_t SPRITE_DEFAULT_TRANSPARENT = 254;

// Compressions.
constexpr uint8_t SPRITE_RAW = 0;
constexpr uint8_t SPRITE_RUNS_BY_FRAME = 1;
constexpr uint8_t SPRITE_RUNS_BY_PIXEL = 2;

// Alpha modes (any value other than these two: ARGB1555 without bleeding).
constexpr uint32_t SPRITE_ALPHA_KEY_BLEED = 0;
constexpr uint32_t SPRITE_ALPHA_4444 = 1;

// Sheets: all but the last are SPRITE_SHEET_SIDE square, at most
// SPRITE_MAX_SHEETS of them. A cell larger than a sheet side gets one sheet
// that holds every frame; its sides are capped at SPRITE_LARGE_SHEET_MAX_SIDE.
constexpr int32_t SPRITE_SHEET_SIDE = 512;
constexpr int SPRITE_MAX_SHEETS = 200;
constexpr int32_t SPRITE_LARGE_SHEET_MAX_SIDE = 4096;

// The decoded image of one sprite may not exceed this.
constexpr int64_t SPRITE_MAX_IMAGE_BYTES = int64_t{256} << 20;

// Where one frame lies: its cell's top-left corner on a sheet.
struct SpriteFrameCell {
    int32_t x = 0;
    int32_t y = 0;
    int32_t sheet = 0;
};

struct SpriteSheetSize {
    int32_t width = 0;
    int32_t height = 0;
};

// The sheets a sprite's frames are packed into, and each frame's cell.
struct SpriteSheetLayout {
    int32_t cellWidth = 0; // frame width + 1 pixel of gap
    int32_t cellHeight = 0;
    std::vector<SpriteSheetSize> sheets;
    std::vector<SpriteFrameCell> cells; // one per frame
};

// Results of sprite_sheet_layout.
constexpr int SPRITE_LAYOUT_OK = 0;
constexpr int SPRITE_LAYOUT_EMPTY = 1;            // negative size or no frames: no sheets
constexpr int SPRITE_LAYOUT_TOO_MANY_SHEETS = -1; // would need more than SPRITE_MAX_SHEETS
constexpr int SPRITE_LAYOUT_TOO_LARGE = -2;       // the one large sheet exceeds its cap

// Packs frames cells of (width + 1) x (height + 1) onto sheets: the first
// sheet starts at the smallest power of two not below the larger cell side
// and doubles until the frames fit or it is SPRITE_SHEET_SIDE wide; a full
// sheet is followed by a new one. Cells are placed row by row from the
// top-left. A larger cell side than SPRITE_SHEET_SIDE gives one sheet of
// (frames x cell width + 1) x (frames x cell height + 1).
int sprite_sheet_layout(int32_t width, int32_t height, int32_t frames, SpriteSheetLayout* out);

class sprite {
public:
    // The defaults only, no frames.
    sprite();
    // The defaults, then load (a file that cannot be read leaves the sprite
    // empty, with no frames).
    sprite(const char* path, bool buildSheets);
    // Releases the sheets through the surface cache. The owner takes the
    // sprite out of the animated-sprite registry first.
    ~sprite();
    sprite(const sprite&) = delete;
    sprite& operator=(const sprite&) = delete;

    // Frees everything the sprite holds and deletes it.
    void destroy();

    void init_defaults();

    // Reads a .spr file; 0, or -1 (the sprite is then empty). With
    // buildSheets the frames go on sheets at once.
    int load(const char* path, bool buildSheets);
    // The same from a file already in memory; name is kept as the file name.
    int load_memory(const uint8_t* data, size_t size, const char* name, bool buildSheets);

    // A new zeroed pixel buffer of frames x height x width pixels and frame
    // tables of full width and offset 0. -1 (the sprite unchanged) for a
    // negative size or an image above SPRITE_MAX_IMAGE_BYTES.
    int allocate_frames(int32_t frameWidth, int32_t frameHeight, int32_t frameCount);

    // Packs the frames onto sheet textures and frees the pixels; 0 or -1.
    // A negative size or no frames only clears sheetsReady (0). More than
    // SPRITE_MAX_SHEETS sheets is logged and ends the program (g_quitNow).
    int build_sheets(int32_t frameWidth, int32_t frameHeight, int32_t frameCount, bool oneColour);
    // The sheet images of a layout, each frame copied into its cell, the
    // rest in the key colour (and keyed when the alpha mode says so). No
    // textures are made. -1 without pixels or frames.
    int compose_sheets(const SpriteSheetLayout& layout, std::vector<std::unique_ptr<pcx>>* images);
    // The colour every opaque pixel is drawn in: the draw colour of every
    // sheet texture (nothing when it equals the last one given).
    void set_sheet_colour(uint8_t red, uint8_t green, uint8_t blue);

    // One step of the current frame (1 to frames); see frame stepping below.
    void next_frame();

    // The sheet index of a frame counted from 0 (one outside 0 .. frames - 1
    // is taken as 0), or -1 while there are no sheets; the sheet texture, the
    // cell corner and the frame size are written where pointers are given.
    int32_t frame_info(int32_t frame, TextureWrapper** sheet = nullptr, int32_t* x = nullptr,
                       int32_t* y = nullptr, int32_t* frameWidth = nullptr,
                       int32_t* frameHeight = nullptr) const;

    // Copies the current frame into a 16-bit buffer with its top-left at
    // (x, y) (negative values skip leading columns or rows), transparent
    // pixels left as they are. Returns the frame width; -1 without pixels or
    // frames, 0 without a target. Writes stay inside pitch bytes a row and
    // below 10000 rows.
    int32_t copy_frame_16(int32_t x, int32_t y, void* target, int32_t pitch);
    // The same inside a target of targetWidth x targetHeight pixels.
    int32_t copy_frame_16(int32_t x, int32_t y, void* target, int32_t pitch, int32_t targetWidth,
                          int32_t targetHeight);

    // Draws the current frame at (x, y), scaled; nothing without sheets.
    // Switches the z test off first when the cached state has it on.
    void draw_scaled(int32_t x, int32_t y, float scaleXFactor, float scaleYFactor);
    // The same at the sprite's own scale; the drawn width (0 without sheets).
    int32_t draw(int32_t x, int32_t y);

    // The current frame's size on screen: width x scale x and height x
    // scale y, each rounded.
    int32_t frame_screen_width() const;
    int32_t frame_screen_height() const;

    uint8_t header[SPRITE_HEADER_SIZE] = {};
    int32_t bytesPerPixel = 1;
    int64_t frameBytes = 0;      // width x height x bytes per pixel
    int64_t imageBytes = 0;      // frameBytes x frames
    std::vector<uint8_t> pixels; // decoded image; freed once the sheets are built
    std::vector<int16_t> frameWidths;
    std::vector<int16_t> frameOffsets; // vertical glyph offsets of the fonts
    uint8_t singleColourMode = 0;      // every opaque pixel in singleColour (font glyphs)
    uint8_t singleColour[3] = {0, 0, 0};
    uint16_t transparentValue = SPRITE_DEFAULT_TRANSPARENT;
    char fileName[SPRITE_NAME_SIZE] = {};
    uint8_t animated = 0;     // more than one frame
    int32_t currentFrame = 1; // 1-based
    int32_t width = 0;
    int32_t height = 0;
    int32_t frames = 0;
    int32_t frameStep = 1;
    uint8_t pingPong = 0;
    uint8_t palette[256][4] = {}; // R, G, B, spare
    uint32_t alphaMode = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    uint8_t sheetsReady = 0;
    std::vector<SpriteFrameCell> frameCells;
    int32_t sheetCount = 0;
    std::vector<TextureWrapper*> sheets; // cached surfaces, released at destruction
    uint16_t lastSheetColour = 254;      // RGB565
    // Kept for the screens that place and show sprites themselves.
    uint8_t visible = 1;
    int32_t posX = 0;
    int32_t posY = 0;
    // The registry steps the frames only while this is set.
    uint8_t play = 1;
    uint8_t savedPlay = 1;

private:
    void release_sheets();
    void clear_frames();
};

// Frame stepping, frames counted 1 to n:
//   step > 0: current += step; past n ping-pong reverses the step and goes
//             back 2 x the old step, otherwise current -= n;
//   step < 0: current += step; at 0 or below ping-pong reverses the step and
//             goes back 2 x the old step, otherwise current += n;
//   step 0:   nothing.
// The result is then held inside 1 .. n (a one-frame sprite stays at 1).
