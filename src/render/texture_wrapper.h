#pragma once
// TextureWrapper: one picture on the device. A pcx image (or a sprite) with
// the 16- or 32-bit texture made from it, the way it is drawn (tint, alpha,
// depth, alpha test, filtering) and, for pictures larger than one texture, a
// chain of tiles: the first tile is the handle of the whole picture, the
// others follow row after row, all with the same texture size.
//
// The image stays in system memory, so the texture can be dropped when the
// device goes down and made and filled again afterwards (recreate_texture,
// upload). Every operation that touches texture memory or draws holds the
// surface lock for its whole run, since loader threads create and fill
// textures while the frame draws.

#include <cstdint>

namespace platform {
class DirectDrawSurface;
}
class pcx;
class sprite;

// Kinds of create_texture_surface.
constexpr int TEXTURE_KIND_MANAGED = 2;        // a texture Direct3D manages
constexpr int TEXTURE_KIND_MANAGED_MIPMAP = 3; // the same with a mip chain

// Textures are squares of a power of two up to this side.
constexpr int32_t TEXTURE_MAX_SIDE = 512;

constexpr int TEXTURE_NAME_SIZE = 256; // 255 characters and the terminator

// Colour flags: with this bit set the fixed colour is the vertex colour.
constexpr int32_t TEXTURE_COLOUR_FIXED = 2;

// Depth at creation: negative draws without z test at z 0.5.
constexpr float TEXTURE_NO_DEPTH = -999.0f;

// The side of the square texture a w x h picture needs: the smallest power
// of two (from 1) not below the larger side. May exceed TEXTURE_MAX_SIDE.
int32_t texture_square_size(int32_t width, int32_t height);

// A square texture for a width x height picture, in the format of bits and
// alpha bits: 32 bits ARGB8888; otherwise by alpha bits 4 ARGB4444,
// 1 ARGB1555, 0 RGB565. Kind 3 carries a chain of mipCount levels. Null when
// there is no device, when the square is above 512 or when the device
// refuses (both logged).
platform::DirectDrawSurface* create_texture_surface(int32_t width, int32_t height, int32_t bits,
                                                    int32_t alphaBits, int32_t mipCount,
                                                    int32_t kind);

// Locks the whole surface, waiting. -1 when there is no texture or the lock
// fails, else 0 with the pitch in bytes and the first pixel.
int lock_texture(platform::DirectDrawSurface* texture, int32_t* pitch, void** pixels);

class TextureWrapper {
public:
    // Owns the picture; tint off, alpha 1.0, no depth, every flag 0, tile
    // (0, 0) without a next tile. The texture's size is read from it.
    TextureWrapper(pcx* picture, platform::DirectDrawSurface* texture, int32_t bits,
                   int32_t alphaBits);
    // For a sprite's frame texture: ARGB1555, no frame copied yet. The sprite
    // is owned as well.
    TextureWrapper(sprite* frames, pcx* picture, platform::DirectDrawSurface* texture);
    // Takes the sprite out of the animated-sprite registry and frees it,
    // frees an owned picture (tile (0, 0) only), releases the texture and
    // destroys the following tiles.
    ~TextureWrapper();
    TextureWrapper(const TextureWrapper&) = delete;
    TextureWrapper& operator=(const TextureWrapper&) = delete;

    // These set the value on this tile and every following one.
    void set_tint(bool on, int32_t red, int32_t green, int32_t blue);
    void set_alpha(float value);
    void set_depth(float value);

    // Draws the source rectangle (picture pixels) to the destination
    // rectangle (screen pixels), tile by tile, clipped to the logical screen.
    // Issues the triangles only inside the scene.
    void draw(int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
              int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight);

    // Copies the picture into every tile's texture (and its mip levels).
    void upload(int flag = 0);
    // Copies that rectangle of the picture into the texture at (0, 0).
    void copysize(int32_t x, int32_t y, int32_t width, int32_t height);
    // Fills mip levels 1 .. levels - 1 with downscaled copies of the picture.
    void fill_mipmaps(int32_t width, int32_t height, int32_t levels);
    // Copies the sprite's current frame into the texture when it changed.
    void copy_sprite_frame();
    // A new texture for this tile and the following ones after the device
    // was re-made; true when this tile has one.
    bool recreate_texture();

    // A picture that only its texture needs (a sprite sheet, a menu
    // background) is not kept twice: once the texture holds it, the
    // picture's pixels are freed and its size stays. Only an owned 16-bit
    // picture without mip levels, untiled or called on its first tile, whose
    // every tile's texture holds its part, is given up; true when the pixels
    // went. From then on pixelsInTexture is set and the device layer's copy
    // of the texture is the one in memory.
    bool drop_uploaded_pixels();
    // The pixels read back from the textures of every tile into the picture,
    // before the textures go (a device re-creation); nothing unless they were
    // given up. upload() then fills the new textures as before.
    void take_pixels_back();
    // Said by the owner of a picture no code reads again: its pixels are
    // given up now and whenever its textures have been filled again.
    void keep_pixels_in_texture();
    uint8_t pixelsGoToTexture = 0;
    uint8_t pixelsInTexture = 0;

    // The picture's size (0 without a picture).
    int32_t width() const;
    int32_t height() const;

    // Whether every pixel of the texture's first level is fully opaque (a
    // format without alpha, or the alpha bits all set): read from the
    // texture once after each copy into it. False for a sprite's frames,
    // which change as they play, and without a texture.
    bool opaque();

    pcx* picture = nullptr;
    uint8_t ownsPicture = 0;
    sprite* frameSprite = nullptr; // set for wrappers made from a sprite
    int32_t lastCopiedFrame = -1;
    char name[TEXTURE_NAME_SIZE] = {};
    platform::DirectDrawSurface* texture = nullptr;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    int32_t keyColour = 0;   // 0x00RRGGBB: transparent in a sprite sheet's texture
    int32_t fixedColour = 0; // 0x00RRGGBB: vertex colour when TEXTURE_COLOUR_FIXED is set
    int32_t colourFlags = 0;
    uint8_t bits = 16;     // 16, 24 or 32
    uint8_t alphaBits = 0; // 0, 1, 4 or 8
    uint8_t tintOn = 0;
    int32_t tintRed = 0;
    int32_t tintGreen = 0;
    int32_t tintBlue = 0;
    float alpha = 1.0f;
    float depth = TEXTURE_NO_DEPTH;
    uint8_t alphaTest = 0;
    uint8_t linearFilter = 0;
    uint8_t ownFormat = 0; // in the picture's own format, may carry alpha
    uint8_t mipmapped = 0;
    uint8_t tiled = 0;
    int32_t mipLevels = 0;
    TextureWrapper* nextTile = nullptr;
    int32_t tileColumn = 0;
    int32_t tileRow = 0;

private:
    // 0 not read since the last copy, 1 opaque, 2 not.
    uint8_t opaqueState = 0;
    platform::DirectDrawSurface* opaqueRead = nullptr;

    void read_texture_size();
    void draw_tile(int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                   int32_t destX, int32_t destY, int32_t destWidth, int32_t destHeight);
    void copy_8bit_virtual(int32_t x, int32_t y, int32_t width, int32_t height);
    void copy_reloaded(int32_t x, int32_t y, int32_t width, int32_t height);
};
