// The surface cache: sharing by name, alpha kinds, blanks and the invalid
// picture, tiles, effects, the texture dump, the device re-creation from the
// system-memory copies, and the render-handle table.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "render/render_buffer.h"
#include "render/render_handles.h"
#include "render/sprite.h"
#include "surface_test_util.h"

namespace {

using namespace platform;
using namespace surface_test;
using display_test::count_of;
using display_test::lines_in_order;

// Adds lookups into the cache's own list to the surface fixture, so that tests can check user
// counts and entry names that the handler's functions do not hand back.
class SurfaceHandlerTest : public SurfaceTest {
protected:
    // Walks the list from the front and compares surface pointers only, so it needs no name and
    // does not touch g_surfaceLastHit. Gives null for a surface that is not cached.
    SurfaceEntry* entry_of(const TextureWrapper* surface) {
        for (int32_t i = 0; i < g_surfaceList.count; ++i) {
            auto* e = static_cast<SurfaceEntry*>(g_surfaceList.itemAt(i));
            if (e->surface == surface) return e;
        }
        return nullptr;
    }
    // Gives 0 for a surface without an entry, so a count of 0 does not by itself prove that an
    // entry exists.
    int users_of(const TextureWrapper* surface) {
        SurfaceEntry* e = entry_of(surface);
        return e ? e->users : 0;
    }
    // Writes a file of just these twelve bytes, with no pixels or palette behind them. The frame
    // count and the bytes per pixel are the caller's, so that a test can make a header which the
    // sprite loader must turn down. An existing file of the name is replaced.
    std::string write_sprite_header(const std::string& name, uint8_t frames,
                                    uint8_t bytesPerPixel) {
        const std::string path = folder + "/" + name;
        const uint8_t header[12] = {frames, bytesPerPixel, 0, 0, 4, 0, 4, 0, 254, 0, 0, 0};
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(header, 1, sizeof header, f);
        std::fclose(f);
        return path;
    }
};

// The remainder keeps palette indices in 0 to 249, so 250 to 255 do not occur in the pictures made
// with it. For example x = 19, y = 9 gives 133 + 117 = 250, which wraps to 0.
auto index_pattern = [](int x, int y) { return (x * 7 + y * 13) % 250; };

// Follows the user count of one entry from the first load to its removal; each step relies on the
// count the steps before it left behind.
TEST_F(SurfaceHandlerTest, LoadsOfOneNameShareOneSurfaceUntilTheLastRelease) {
    open_recording();
    const std::string path = write_picture8("shared.pcx", 20, 10, index_pattern);
    TextureWrapper* a = SurfaceHandler::load(path.c_str(), nullptr, 0, 0, 0, 0, 1, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->texture, nullptr);
    EXPECT_EQ(SurfaceHandler::load(path.c_str(), nullptr, 0, 0, 0, 0, 1, 1), a);
    EXPECT_EQ(SurfaceHandler::load_any(path.c_str()), a);
    EXPECT_EQ(g_surfaceList.count, 1);
    // Two loads and one load_any of the same name count one user each, whichever function was
    // called.
    EXPECT_EQ(users_of(a), 3);
    EXPECT_EQ(SurfaceHandler::find(path.c_str()), a);
    // A successful find leaves its entry in g_surfaceLastHit; the check at the end of the releases
    // depends on this having been set.
    EXPECT_EQ(g_surfaceLastHit, entry_of(a));
    EXPECT_EQ(SurfaceHandler::add_user(a), a);
    // Three loads, the find and add_user make 3 + 1 + 1 = 5. A find by name therefore takes a
    // share that has to be given back like that of a load.
    EXPECT_EQ(users_of(a), 5);
    EXPECT_EQ(SurfaceHandler::find("no such picture"), nullptr);

    // Something that is not cached gains nothing and is not freed.
    TextureWrapper outside(nullptr, nullptr, 16, 0);
    EXPECT_EQ(SurfaceHandler::add_user(&outside), nullptr);
    // The wrapper lives on the stack, so a release that deleted it without looking for an entry
    // first would free memory that was not allocated.
    SurfaceHandler::release(&outside);

    // Gives up one user by name instead of by pointer: 5 becomes 4, and the three releases below
    // leave 1.
    SurfaceHandler::need_no_more(path.c_str());
    for (int i = 0; i < 3; ++i)
        SurfaceHandler::release(a);
    EXPECT_EQ(users_of(a), 1);
    SurfaceHandler::release(a);
    EXPECT_EQ(g_surfaceList.count, 0);
    // The remembered entry must be forgotten together with the list's entry, or the next lookup
    // would start from a freed one.
    EXPECT_EQ(g_surfaceLastHit, nullptr);

    const std::string before = log();
    SurfaceHandler::release(a); // gone already: nothing, not even a line
    EXPECT_EQ(log(), before);
    // Unlike a release by pointer, giving up an unknown name is reported, with exactly one line.
    SurfaceHandler::need_no_more(path.c_str());
    EXPECT_EQ(count_of(log(), "SurfaceHandler::need_no_more() surface not found: " + path + "\r\n"),
              1);
}

TEST_F(SurfaceHandlerTest, AlphaKindFollowsTheNameAndTheFlag) {
    open_recording();
    struct Case {
        const char* file;
        int alphaFlag;
        uint32_t format;
        int alphaBits;
    };
    // A name with ".32." before the extension gives four alpha bits in either letter case and
    // overrides the flag: the third row has flag 0 and the fourth flag 1, yet both are ARGB4444.
    // For other names the flag chooses between no alpha and one bit.
    const Case cases[] = {
        {"flat.pcx", 0, PCX_FORMAT_RGB565, 0},
        {"keyed.pcx", 1, PCX_FORMAT_ARGB1555, 1},
        {"rows.32.pcx", 0, PCX_FORMAT_ARGB4444, 4},
        {"ROWS2.32.PCX", 1, PCX_FORMAT_ARGB4444, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = write_picture8(c.file, 8, 8, index_pattern);
        TextureWrapper* s = SurfaceHandler::load(path.c_str(), nullptr, 0, 0, 0, 0, 1, c.alphaFlag);
        ASSERT_NE(s->picture, nullptr);
        EXPECT_EQ(s->picture->format, c.format);
        EXPECT_EQ(s->alphaBits, c.alphaBits);
        EXPECT_EQ(s->ownsPicture, 1);
        EXPECT_EQ(s->ownFormat, 1);
        // The pictures are 8 x 8 and so are their textures, so the whole texture can be compared
        // without cutting out a block.
        EXPECT_EQ(surface_pixels(s->texture), picture_block(*s->picture, 0, 0, 8, 8));
    }
}

// Covers the three fallbacks for a file that cannot be used: a white blank of the size asked for,
// an empty picture when no size is given, and one shared placeholder for sprites.
TEST_F(SurfaceHandlerTest, UnreadablePicturesBecomeBlanksAndSpritesTheInvalidPicture) {
    open_recording();
    const std::string missing = folder + "/missing.pcx";
    TextureWrapper* blank = SurfaceHandler::load(missing.c_str(), nullptr, 8, 4, 16, 0, 1, 1);
    ASSERT_NE(blank->picture, nullptr);
    EXPECT_EQ(blank->picture->width, 8);
    EXPECT_EQ(blank->picture->height, 4);
    // 8 x 4 makes 32 pixels. 0xFFFF is white in the 16-bit formats, and opaque in those with
    // alpha.
    EXPECT_EQ(picture_block(*blank->picture, 0, 0, 8, 4), Pixels16(32, 0xFFFF)); // white
    EXPECT_EQ(blank->ownsPicture, 1);
    // The blank stands in for the file before the wrapper sees it, so the wrapper has no failure
    // to log.
    EXPECT_EQ(count_of(log(), "PCX-creation or loading failed"), 0);

    // Without a blank size the picture stays empty, which the wrapper logs.
    const std::string gone = folder + "/gone.pcx";
    // load_any takes no size for a blank. The caller still gets a surface and not null, but one of
    // width 0.
    TextureWrapper* empty = SurfaceHandler::load_any(gone.c_str());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->width(), 0);
    std::string missingLine;
    EXPECT_TRUE(lines_in_order(
        log(), {"TextureWrapper: PCX-creation or loading failed! Name:", gone}, &missingLine))
        << missingLine;

    // Sprites that cannot be read, are not 8-bit or count no frames: the
    // invalid picture, shared.
    const std::string sprites[] = {
        folder + "/none.spr",
        write_sprite_header("wide.spr", 3, 2),
        write_sprite_header("counted.SPR", 0, 1),
    };
    // The first failed sprite sets the surface that the later ones must return as well, so the
    // test does not depend on how the placeholder is made.
    TextureWrapper* invalid = nullptr;
    for (const std::string& name : sprites) {
        SCOPED_TRACE(name);
        TextureWrapper* s = SurfaceHandler::load_any(name.c_str());
        ASSERT_NE(s, nullptr);
        if (!invalid) invalid = s;
        EXPECT_EQ(s, invalid);
    }
    SurfaceEntry* e = entry_of(invalid);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->name, INVALID_PICTURE_NAME);
    // The three failures are three users of a single entry. It is cached under the placeholder's
    // name, not under the names that were asked for, so each caller owes a release.
    EXPECT_EQ(e->users, 3);
    EXPECT_EQ(invalid->width(), 64);
    EXPECT_EQ(invalid->height(), 64);
    EXPECT_NE(invalid->texture, nullptr);

    // ".spr" alone is too short to be a sprite name: a picture load.
    TextureWrapper* shortName = SurfaceHandler::load_any(".spr");
    // Taking this name for a sprite would have returned the shared placeholder and raised its user
    // count.
    EXPECT_NE(shortName, invalid);
    EXPECT_STREQ(entry_of(shortName)->name, ".spr");
}

TEST_F(SurfaceHandlerTest, TiledPicturesSplitIntoSquareTilesRowAfterRow) {
    open_recording();
    struct Case {
        int32_t w, h, side, columns, rows;
    };
    // Columns and rows are the picture's size divided by the tile side, rounded up: 1280 / 512
    // gives 3, 720 / 512 gives 2 and 600 / 128 gives 5. The 16 x 17 picture needs a side of 32 to
    // stay in one tile.
    const Case cases[] = {
        {1280, 720, 512, 3, 2}, {300, 200, 256, 2, 1}, {20, 10, 32, 1, 1},
        {16, 16, 16, 1, 1},     {16, 17, 32, 1, 1},    {100, 600, 128, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // The top bit is the alpha bit of ARGB1555 and stays set; the pattern fills the 15 colour
        // bits below it.
        pcx* image = make_picture16(c.w, c.h, PCX_FORMAT_ARGB1555, "tiles", [](int x, int y) {
            return static_cast<uint32_t>(0x8000 | ((x * 3 + y * 7) & 0x7FFF));
        });
        TextureWrapper* s = SurfaceHandler::load("", image, 0, 0, 0, 1, 1, 1);
        // Set on the first tile alone. The tiles all point at this one picture, so a second owner
        // in the chain would free it twice.
        s->ownsPicture = 1;
        int n = 0;
        for (TextureWrapper* t = s; t; t = t->nextTile, ++n) {
            SCOPED_TRACE("tile " + std::to_string(n));
            // Ends the test at the first surplus tile, so a chain that is too long or runs in a
            // circle cannot keep the loop going.
            ASSERT_LT(n, c.columns * c.rows);
            // The chain runs along a row before it goes down: with 3 columns, tile 4 is column 1
            // of row 1.
            EXPECT_EQ(t->tileColumn, n % c.columns);
            EXPECT_EQ(t->tileRow, n / c.columns);
            EXPECT_EQ(t->tiled, 1);
            EXPECT_EQ(t->ownFormat, 1);
            EXPECT_EQ(t->picture, image);
            ASSERT_NE(t->texture, nullptr);
            EXPECT_EQ(t->textureWidth, c.side);
            EXPECT_EQ(t->textureHeight, c.side);
            const int32_t x = t->tileColumn * c.side, y = t->tileRow * c.side;
            // Tiles at the right and lower edges are only partly covered. For 1280 x 720 the last
            // tile starts at 1024, 512 and holds 256 x 208 pixels; the rest of its texture is not
            // compared.
            const int32_t w = std::min(c.side, c.w - x), h = std::min(c.side, c.h - y);
            EXPECT_EQ(texture_block(surface_pixels(t->texture), c.side, 0, 0, w, h),
                      picture_block(*image, x, y, w, h));
        }
        EXPECT_EQ(n, c.columns * c.rows);
        SurfaceHandler::release(s);
    }
}

TEST_F(SurfaceHandlerTest, AFailedTileLeavesOneUntiledSurfaceThatKeepsItsPixels) {
    open_recording();
    const std::string path = write_picture8("tiles.pcx", 640, 480, index_pattern);
    // Armed after the picture is written and just before the load, so that it hits the first tile,
    // as the logged (0, 0, 0) shows.
    g_directDraw->InjectFailure(D3DFailPoint::CreateTexture, 1);
    TextureWrapper* s = SurfaceHandler::load(path.c_str(), nullptr, 0, 0, 0, 1, 1, 0);
    ASSERT_NE(s, nullptr);
    std::string missing;
    EXPECT_TRUE(
        lines_in_order(log(),
                       {"Create surface failed for pcx: Too big surface! Allocating only 2d.",
                        "Create surface failed in tile (x,y,0):", "(0, 0, 0)",
                        "Creating tiled surfaces failed!", path},
                       &missing))
        << missing;
    EXPECT_EQ(s->tiled, 0);
    // No half-built chain may remain: a caller that walks nextTile finds the one surface and, in
    // it, no texture to draw.
    EXPECT_EQ(s->nextTile, nullptr);
    EXPECT_EQ(s->texture, nullptr);
    // The pixels are kept as ARGB1555, and the surface says so.
    ASSERT_NE(s->picture, nullptr);
    // The flag passed to the load was 0, which gives RGB565 when the texture can be made, so the
    // format here is not the one the flag alone would choose.
    EXPECT_EQ(s->picture->format, PCX_FORMAT_ARGB1555);
    EXPECT_EQ(s->picture->width, 640);
    EXPECT_EQ(s->alphaBits, 1);
    // A second, independent conversion of the same file serves as the reference, so the fallback
    // has to keep the pixels themselves and not just their size.
    pcx again;
    ASSERT_NE(again.load_converted(path.c_str(), PCX_ALPHA_KEY, true), nullptr);
    EXPECT_EQ(s->picture->pixels, again.pixels);
}

TEST_F(SurfaceHandlerTest, EffectsChangeTheSharedPicture) {
    open_recording();
    // A missing file: a blank of the size in the alpha kind's format, filled.
    const std::string missing = folder + "/fx.pcx";
    TextureWrapper* filled =
        SurfaceHandler::load_with_effect(missing.c_str(), 16, 4, 1, 0x80FF0000);
    ASSERT_NE(filled->picture, nullptr);
    EXPECT_EQ(filled->picture->format, PCX_FORMAT_ARGB4444);
    EXPECT_STREQ(filled->picture->name, "dummy");
    EXPECT_EQ(filled->ownsPicture, 1);
    // 0x80FF0000 is alpha 80, red FF, green and blue 00. Four bits of each remain, which gives
    // 0x8F00, and 16 x 16 makes 256 pixels.
    EXPECT_EQ(surface_pixels(filled->texture), Pixels16(256, 0x8F00));
    // The name alone decides the hit: another effect value still returns the cached surface and
    // counts a second user.
    EXPECT_EQ(SurfaceHandler::load_with_effect(missing.c_str(), 16, 4, 1, 0), filled);
    EXPECT_EQ(users_of(filled), 2);
    const std::string flat = folder + "/flat.pcx";
    TextureWrapper* opaque = SurfaceHandler::load_with_effect(flat.c_str(), 8, 0, 0, 0);
    EXPECT_EQ(opaque->picture->format, PCX_FORMAT_RGB565);

    // A real file with the alpha and recolour effects: the picture as the
    // pcx operations make it.
    const std::string path = write_picture8("snow.pcx", 16, 16, index_pattern);
    struct Case {
        int32_t type;
        uint32_t value;
    };
    // Type 3 uses only the top byte of the value as alpha, here 0x80000000 >> 24 = 128; type 2
    // hands the whole value to the recolouring.
    for (const Case c : {Case{3, 0x80000000u}, Case{2, 0x00336699u}}) {
        SCOPED_TRACE(c.type);
        // Both cases load the same name. Without emptying the cache the second would get the
        // surface that already carries the first one's effect.
        SurfaceHandler::free_all();
        TextureWrapper* s = SurfaceHandler::load_with_effect(path.c_str(), 16, 1, c.type, c.value);
        pcx expected;
        ASSERT_NE(expected.load_converted(path.c_str(), 1, true), nullptr);
        if (c.type == 3)
            expected.set_alpha(c.value >> 24);
        else
            expected.recolor(c.value);
        EXPECT_EQ(s->picture->pixels, expected.pixels);
        EXPECT_EQ(surface_pixels(s->texture), picture_block(expected, 0, 0, 16, 16));
    }
}

TEST_F(SurfaceHandlerTest, TextureStateDumpListsEveryEntryInColumns) {
    open_recording();
    const std::string path = write_picture8("dump.pcx", 8, 8, index_pattern);
    TextureWrapper* a = SurfaceHandler::load(path.c_str(), nullptr, 0, 0, 0, 0, 1, 1);
    // One load and two added users make the 3 that the dump must print for this entry.
    SurfaceHandler::add_user(a);
    SurfaceHandler::add_user(a);
    pcx* image =
        make_picture16(700, 8, PCX_FORMAT_RGB565, "no texture", [](int, int) { return 0u; });
    TextureWrapper* big = SurfaceHandler::load("", image, 0, 0, 0, 0, 1, 1); // too big: none
    big->ownsPicture = 1;
    dump_texture_state();

    const std::string text = log();
    const std::string dashes(60, '-');
    std::string missing;
    ASSERT_TRUE(lines_in_order(
        text,
        {dashes, "Texture state:",
         "FILE                                    ID        USERS         D3DS-pointer"},
        &missing))
        << missing;
    // Steps over the heading's last word and its line end, 12 + 2 = 14 characters, to the start of
    // the first entry.
    const size_t header = text.find("D3DS-pointer\r\n") + 14;
    auto line_at = [&](size_t from) { return text.substr(from, text.find("\r\n", from) - from); };
    const std::string first = line_at(header);
    const size_t second_at = header + first.size() + 2;
    const std::string second = line_at(second_at);
    // Entries are expected in the order of their loads. Names are cut to 37 characters, so a long
    // folder path does not push the other columns along, and a surface without a texture prints 0.
    for (const auto& [line, name, users, texture] :
         {std::tuple{first, path.substr(0, 37), 3, reinterpret_cast<uintptr_t>(a->texture)},
          std::tuple{second, std::string("no texture"), 1, uintptr_t{0}}}) {
        SCOPED_TRACE(line);
        // Must come before the column checks: substr throws when its start lies beyond the end of
        // the line.
        ASSERT_GE(line.size(), 79u);
        EXPECT_EQ(line.substr(0, name.size()), name);
        // The dash stands in the same column after the short name as after the long one, so names
        // are padded as well as cut.
        EXPECT_EQ(line[37], '-');
        EXPECT_EQ(std::stoi(line.substr(52, 14)), users);
        // The pointer is read back as a decimal number; printed in hexadecimal it would not match.
        EXPECT_EQ(std::stoull(line.substr(66)), texture);
    }
    // Compares everything that remains of the log, so a third entry or any extra line after the
    // closing dashes fails here.
    const size_t after = second_at + second.size() + 2;
    EXPECT_EQ(text.substr(after),
              dashes + "\r\nVertexBuffer count: " + std::to_string(render_handles_used()) + "\r\n" +
                  dashes + "\r\n");
}

TEST_F(SurfaceHandlerTest, APictureLoadedBeforeTheDeviceGetsItsTextureWhenTheDeviceComes) {
    const std::string path = write_picture8("early.pcx", 24, 24, index_pattern);
    TextureWrapper* s = SurfaceHandler::load(path.c_str(), nullptr, 0, 0, 0, 0, 1, 0);
    EXPECT_EQ(s->texture, nullptr);
    // With a device open, flag 0 gives RGB565, as flat.pcx shows above. Without one the pixels are
    // kept as ARGB1555, and the texture made later has to follow them.
    EXPECT_EQ(s->picture->format, PCX_FORMAT_ARGB1555);
    open_recording();
    ASSERT_NE(s->texture, nullptr);
    DDPIXELFORMAT f;
    s->texture->GetPixelFormat(&f);
    EXPECT_EQ(f.dwRGBAlphaBitMask, 0x8000u); // in the format of the kept pixels
    // A 24 x 24 picture lies in the corner of a 32 x 32 texture, so only that corner is compared.
    EXPECT_EQ(texture_block(surface_pixels(s->texture), 32, 0, 0, 24, 24),
              picture_block(*s->picture, 0, 0, 24, 24));
}

// Takes a plain, a tiled and a mipmapped surface and a vertex buffer through the loss of the
// device while a second thread tries to load. The order matters: release, start the loader,
// present, join.
TEST_F(SurfaceHandlerTest, ALostDeviceIsMadeAgainFromTheSystemMemoryCopies) {
    open_recording();
    const std::string path = write_picture8("lost.pcx", 40, 30, index_pattern);
    TextureWrapper* plain = SurfaceHandler::load(path.c_str(), nullptr, 0, 0, 0, 0, 1, 1);
    pcx* wide = make_picture16(1280, 720, PCX_FORMAT_RGB565, "wide",
                               [](int x, int y) { return static_cast<uint32_t>(x * 5 + y); });
    TextureWrapper* tiled = SurfaceHandler::load("", wide, 0, 0, 0, 1, 1, 1);
    tiled->ownsPicture = 1;
    // The shift binds tighter than the or: x fills the five red bits and y the five blue ones, so
    // each of the 32 x 32 pixels is different and a misplaced one shows.
    pcx* small = make_picture16(32, 32, PCX_FORMAT_ARGB1555, "mips",
                                [](int x, int y) { return 0x8000u | x << 10 | y; });
    TextureWrapper* mips = SurfaceHandler::load("mips", small, 0, 0, 0, 0, 3, 1);
    mips->ownsPicture = 1;
    auto* mesh = new render_buffer(0, 3);
    for (int i = 0; i < mesh->size; ++i)
        mesh->data[i] = static_cast<uint8_t>(i * 3);
    ASSERT_TRUE(mesh->create_vertex_buffer());
    const int32_t handle = handle_table_alloc(mesh);

    // Reads the texture pointers afresh on each call, because releasing and restoring the device
    // replaces them inside the wrappers.
    auto textures = [&] {
        std::vector<DirectDrawSurface*> all;
        for (TextureWrapper* s : {plain, tiled, mips})
            for (TextureWrapper* t = s; t; t = t->nextTile)
                all.push_back(t->texture);
        return all;
    };
    // Ids are noted while the surfaces still exist; after the release there is nothing left to
    // ask.
    std::vector<uint32_t> before;
    for (DirectDrawSurface* t : textures())
        before.push_back(t->Id());
    // One plain texture, 3 x 2 tiles of 512 for the 1280 x 720 picture and one mipmapped texture:
    // 1 + 6 + 1 = 8. Attached mip levels are not counted.
    ASSERT_EQ(before.size(), 8u);

    // Down: no texture, no vertex buffer, and the lock is held, so a loader
    // thread waits until the device is back.
    release_device_textures();
    for (DirectDrawSurface* t : textures())
        EXPECT_EQ(t, nullptr);
    EXPECT_EQ(mesh->vertexBuffer, nullptr);
    // Atomic because this thread reads it while the loader may be writing it. The pointer beside
    // it is plain and is read only after the join.
    std::atomic<bool> loaded{false};
    TextureWrapper* late = nullptr;
    const std::string latePath = write_picture8("late.pcx", 8, 8, index_pattern);
    std::thread loader([&] {
        late = SurfaceHandler::load(latePath.c_str(), nullptr, 0, 0, 0, 0, 1, 1);
        loaded = true;
    });
    // Gives the loader time to reach the lock. A slow start cannot fail the check below, but a
    // load that slipped past the lock would.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(loaded);

    // The files are gone: what comes back comes from memory.
    std::remove(path.c_str());
    g_directDraw->SimulateSurfacesLost();
    // The present notices the loss, makes the textures again and lets go of the lock. The join has
    // to come after it, as the loader cannot finish before.
    present_frame();
    loader.join();
    ASSERT_TRUE(loaded);
    ASSERT_NE(g_directDraw, nullptr);
    // The device was made again (its address may well be the old one's: an
    // allocator hands a freed block out again); its surfaces are new ones.
    EXPECT_EQ(count_of(log(), "Surfaces Restored."), 1);

    std::vector<DirectDrawSurface*> after = textures();
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE("texture " + std::to_string(i));
        ASSERT_NE(after[i], nullptr);
        EXPECT_NE(after[i]->Id(), before[i]);
    }
    // The 40 x 30 picture fills only part of its 64-wide texture.
    EXPECT_EQ(texture_block(surface_pixels(plain->texture), 64, 0, 0, 40, 30),
              picture_block(*plain->picture, 0, 0, 40, 30));
    for (TextureWrapper* t = tiled; t; t = t->nextTile) {
        const int32_t x = t->tileColumn * 512, y = t->tileRow * 512;
        const int32_t w = std::min(512, 1280 - x), h = std::min(512, 720 - y);
        EXPECT_EQ(texture_block(surface_pixels(t->texture), 512, 0, 0, w, h),
                  picture_block(*wide, x, y, w, h));
    }
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_TEXTURE | DDSCAPS_MIPMAP;
    DirectDrawSurface* level1 = nullptr;
    // The returned level carries a reference of its own, which the Release below gives back.
    ASSERT_EQ(mips->texture->GetAttachedSurface(&caps, &level1), DD_OK);
    // Level 1 is half of 32 x 32, so 16 x 16. It has to be rebuilt from the kept picture, not just
    // the top level.
    EXPECT_EQ(surface_pixels(level1), picture_block(*small->downscale(2, 32, 32), 0, 0, 16, 16));
    level1->Release();

    ASSERT_NE(mesh->vertexBuffer, nullptr);
    void* data = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(mesh->vertexBuffer->Lock(DDLOCK_WAIT, &data, &size), D3D_OK);
    // The new vertex buffer must hold the bytes of the record's own copy, which stayed in memory
    // while the device was gone.
    EXPECT_EQ(std::memcmp(data, mesh->data, mesh->size), 0);
    mesh->vertexBuffer->Unlock();
    ASSERT_NE(late, nullptr);
    EXPECT_NE(late->texture, nullptr);

    // The lock is free again for other threads.
    bool free = false;
    // Asked from another thread, since a try_lock by a thread that might still hold the lock would
    // prove nothing. The join follows at once, so the plain bool is read only after it was
    // written.
    std::thread([&] {
        free = g_surfaceLock.try_lock();
        if (free) g_surfaceLock.unlock();
    }).join();
    EXPECT_TRUE(free);
    release_render_buffer(handle);
}

// A sprite's sheets live in their textures alone: the sheet pictures keep
// their sizes and give up their pixels once uploaded, whether the device was
// there when the sheets were built or came later. A device made again gets
// the same pixels back from the old textures, and the pixels go again.
class SpriteSheetMemoryTest : public SurfaceHandlerTest {
protected:
    // Builds the same sprite twice: one is composed in memory as the reference, the other goes
    // through the textures. The flag decides whether the device opens before the sheets are built
    // or after, and both ways must end in the same state.
    void sheetsThroughARecreation(bool deviceFirst) {
        if (deviceFirst) open_recording();
        // Two frames of 5 x 3, each pixel its own palette colour.
        auto fill = [](sprite& s) {
            // A failed ASSERT leaves only this lambda; the method around it goes on.
            ASSERT_EQ(s.allocate_frames(5, 3, 2), 0);
            std::snprintf(s.fileName, sizeof s.fileName, "%s", "sheets.spr");
            for (int i = 0; i < 256; ++i) {
                s.palette[i][0] = static_cast<uint8_t>(i);
                s.palette[i][1] = static_cast<uint8_t>(255 - i);
                s.palette[i][2] = static_cast<uint8_t>(i * 7);
            }
            // 5 x 3 x 2 makes 30 pixels with the indices 20 to 49, no two alike, so a swapped
            // pixel or frame cannot go unnoticed.
            for (size_t i = 0; i < s.pixels.size(); ++i)
                s.pixels[i] = static_cast<uint8_t>(20 + i);
        };
        sprite expected;
        fill(expected);
        SpriteSheetLayout layout;
        ASSERT_EQ(sprite_sheet_layout(5, 3, 2, &layout), SPRITE_LAYOUT_OK);
        std::vector<std::unique_ptr<pcx>> images;
        ASSERT_EQ(expected.compose_sheets(layout, &images), 0);
        // Both small frames fit in one sheet, which is why the checks below look at sheet 0 alone.
        ASSERT_EQ(images.size(), 1u);
        const pcx& composed = *images[0];

        auto* s = new sprite();
        fill(*s);
        ASSERT_EQ(s->build_sheets(5, 3, 2, false), 0);
        ASSERT_EQ(s->sheets.size(), 1u);
        TextureWrapper* sheet = s->sheets[0];
        if (!deviceFirst) {
            EXPECT_EQ(sheet->texture, nullptr);
            EXPECT_FALSE(sheet->picture->pixels.empty()); // nowhere else to keep them
            open_recording();
        }
        ASSERT_NE(sheet->texture, nullptr);
        const int32_t side = sheet->textureWidth;
        EXPECT_TRUE(sheet->picture->pixels.empty());
        // Sizes are still answered after the pixels are gone, because the picture object itself
        // stays.
        EXPECT_EQ(sheet->width(), composed.width);
        EXPECT_EQ(sheet->height(), composed.height);
        EXPECT_EQ(texture_block(surface_pixels(sheet->texture), side, 0, 0, composed.width,
                                composed.height),
                  picture_block(composed, 0, 0, composed.width, composed.height));

        // The device goes and comes again.
        const uint32_t oldId = sheet->texture->Id();
        // The pixels must be read back into the picture before the texture goes, as no other copy
        // of them is left. The surface lock stays held until the restore, so the two calls belong
        // together.
        release_device_textures();
        EXPECT_EQ(sheet->texture, nullptr);
        EXPECT_EQ(picture_block(*sheet->picture, 0, 0, composed.width, composed.height),
                  picture_block(composed, 0, 0, composed.width, composed.height));
        restore_device_textures();
        ASSERT_NE(sheet->texture, nullptr);
        EXPECT_NE(sheet->texture->Id(), oldId);
        EXPECT_EQ(texture_block(surface_pixels(sheet->texture), side, 0, 0, composed.width,
                                composed.height),
                  picture_block(composed, 0, 0, composed.width, composed.height));
        // The copy read back is needed only for the upload; if it stayed, each new device would
        // leave the sheets in memory twice.
        EXPECT_TRUE(sheet->picture->pixels.empty());
        s->destroy();
    }
};

TEST_F(SpriteSheetMemoryTest, SheetsBuiltOnADevice) {
    sheetsThroughARecreation(true);
}

TEST_F(SpriteSheetMemoryTest, SheetsBuiltBeforeTheDevice) {
    sheetsThroughARecreation(false);
}

// Pictures only drawn (a menu background in tiles, a picture of the hole)
// give up their pixels to their textures, a lost device gives every tile its
// part back, and the pixels go again. A picture with mip levels keeps its
// pixels.
TEST_F(SurfaceHandlerTest, PicturesKeptInTheirTexturesComeBackAfterALostDevice) {
    open_recording();
    struct Case {
        const char* what;
        int32_t w, h;
        int tiled;
        int32_t mipLevels;
        bool given;
    };
    // The last column says whether the pixels leave the picture. With 3 mip levels they stay,
    // since the smaller levels are made from them again.
    const Case cases[] = {
        {"a background in tiles", 1280, 720, 1, 1, true},
        {"one tile of an odd size", 300, 200, 1, 1, true},
        {"untiled", 100, 60, 0, 1, true},
        {"with mip levels", 64, 64, 0, 3, false},
    };
    // The surface's own picture may be empty, so a full second copy is kept beside it for the
    // comparisons.
    struct Held {
        TextureWrapper* surface;
        std::unique_ptr<pcx> expected;
    };
    std::vector<Held> held;
    for (const Case& c : cases) {
        // Adding the width, which differs in each case, gives the cases different pixels, so a
        // texture restored to the wrong surface is noticed.
        auto colour = [&c](int x, int y) {
            return static_cast<uint32_t>((x * 7 + y * 13 + c.w) & 0xFFFF);
        };
        pcx* picture = make_picture16(c.w, c.h, PCX_FORMAT_RGB565, c.what, colour);
        TextureWrapper* t = SurfaceHandler::load(c.what, picture, 0, 0, 0, c.tiled, c.mipLevels, 0);
        ASSERT_NE(t, nullptr);
        t->ownsPicture = 1;
        t->keep_pixels_in_texture();
        SCOPED_TRACE(c.what);
        EXPECT_EQ(t->picture->pixels.empty(), c.given);
        EXPECT_EQ(t->width(), c.w);
        EXPECT_EQ(t->height(), c.h);
        held.push_back({t, std::unique_ptr<pcx>(make_picture16(c.w, c.h, PCX_FORMAT_RGB565,
                                                               c.what, colour))});
    }
    // Cuts the expected picture up by each tile's place and real texture size, with the parts at
    // the edges clipped. A surface without further tiles takes one pass.
    auto expectTexturesHold = [&](const char* when) {
        for (size_t i = 0; i < held.size(); ++i) {
            SCOPED_TRACE(std::string(cases[i].what) + ", " + when);
            const pcx& expected = *held[i].expected;
            for (TextureWrapper* t = held[i].surface; t; t = t->nextTile) {
                ASSERT_NE(t->texture, nullptr);
                const int32_t x = t->tileColumn * t->textureWidth;
                const int32_t y = t->tileRow * t->textureHeight;
                const int32_t w = std::min(t->textureWidth, expected.width - x);
                const int32_t h = std::min(t->textureHeight, expected.height - y);
                EXPECT_EQ(texture_block(surface_pixels(t->texture), t->textureWidth, 0, 0, w, h),
                          picture_block(expected, x, y, w, h));
            }
        }
    };
    expectTexturesHold("uploaded");

    // Another program takes the display; the next present makes it again.
    std::vector<uint32_t> before;
    // The ids are gathered in the order in which the loop after the present walks the surfaces;
    // the running index n depends on that.
    for (const Held& h : held)
        for (TextureWrapper* t = h.surface; t; t = t->nextTile)
            before.push_back(t->texture->Id());
    g_directDraw->SimulateSurfacesLost();
    present_frame();
    EXPECT_EQ(count_of(log(), "Surfaces Restored."), 1);
    size_t n = 0;
    for (const Held& h : held)
        for (TextureWrapper* t = h.surface; t; t = t->nextTile) {
            ASSERT_NE(t->texture, nullptr);
            EXPECT_NE(t->texture->Id(), before[n++]);
        }
    expectTexturesHold("made again");
    for (size_t i = 0; i < held.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        // Whether the pixels are given up has to outlast the new device: emptied pictures are
        // empty again, and the mipmapped one still has its pixels.
        EXPECT_EQ(held[i].surface->picture->pixels.empty(), cases[i].given);
    }

    // Made again once more, straight through the surface cache.
    release_device_textures();
    for (size_t i = 0; i < held.size(); ++i) {
        SCOPED_TRACE(std::string(cases[i].what) + ", down");
        // Compared as one whole picture, so for the background each of the tiles must have written
        // its part back at the right place.
        EXPECT_EQ(picture_block(*held[i].surface->picture, 0, 0, cases[i].w, cases[i].h),
                  picture_block(*held[i].expected, 0, 0, cases[i].w, cases[i].h));
    }
    restore_device_textures();
    expectTexturesHold("restored");
}

// ---- render handles ----

class RenderHandles : public SurfaceTest {};

// Works from whatever capacity the table has at the start and not from a fixed number, because
// earlier tests may have left it grown.
TEST_F(RenderHandles, AFullTableDoublesAndTheLastFreedHandleComesFirst) {
    std::vector<int32_t> taken;
    const int32_t capacity = g_renderHandles.capacity;
    ASSERT_GE(capacity, RENDER_HANDLES_INITIAL);
    // Fill the table, whatever it held already.
    while (g_renderHandles.freeIndices.count > 0)
        taken.push_back(handle_table_alloc(new render_buffer(4, 1)));
    EXPECT_EQ(render_handles_used(), capacity);
    // No free index is left, so this call has to double the table. It gets the first index of the
    // new half, which equals the old capacity.
    const int32_t next = handle_table_alloc(new render_buffer(4, 1));
    EXPECT_EQ(next, capacity);
    EXPECT_EQ(g_renderHandles.capacity, capacity * 2);
    taken.push_back(next);
    // The new handles are handed out in ascending order.
    taken.push_back(handle_table_alloc(new render_buffer(4, 1)));
    EXPECT_EQ(taken.back(), capacity + 1);

    // Freed handles come back last freed first; a second free of one handle
    // does not list it twice.
    const int32_t a = taken[3], b = taken[7];
    release_render_buffer(a);
    release_render_buffer(b);
    // Were the handle listed twice, the second allocation below would get b again instead of a,
    // and two records would share one handle.
    handle_table_free(b);
    EXPECT_EQ(render_handle_lookup(b), nullptr);
    auto* again = new render_buffer(4, 1);
    EXPECT_EQ(handle_table_alloc(again), b);
    EXPECT_EQ(render_handle_lookup(b), again);
    EXPECT_EQ(handle_table_alloc(new render_buffer(4, 1)), a);
    // Both freed handles are used up, so the new half goes on where it stopped: capacity and
    // capacity + 1 are taken.
    EXPECT_EQ(handle_table_alloc(new render_buffer(4, 1)), capacity + 2);

    // A smaller capacity changes nothing; lookups outside the table find nothing.
    handle_table_grow(10);
    EXPECT_EQ(g_renderHandles.capacity, capacity * 2);
    EXPECT_EQ(render_handle_lookup(-1), nullptr);
    EXPECT_EQ(render_handle_lookup(capacity * 2), nullptr);

    // Goes over every index, free ones included, since releasing a free handle does nothing. This
    // also clears the handles that were taken before the test.
    for (int32_t h = 0; h < g_renderHandles.capacity; ++h)
        release_render_buffer(h);
    EXPECT_EQ(render_handles_used(), 0);
}

TEST_F(RenderHandles, ASharedRecordGoesWithItsLastUser) {
    auto* shared = new render_buffer(4, 6);
    const int32_t sharedHandle = handle_table_alloc(shared);
    int32_t users[2];
    for (int32_t& h : users) {
        auto* r = new render_buffer(2, 4);
        r->sharedLink = sharedHandle;
        // Setting the link does not count the user, so the test does it. The record starts at 0
        // and stands at 2 after the loop.
        ++shared->users;
        h = handle_table_alloc(r);
    }
    const int32_t used = render_handles_used();
    release_render_buffer(users[0]);
    EXPECT_EQ(render_handle_lookup(users[0]), nullptr);
    EXPECT_EQ(render_handle_lookup(sharedHandle), shared);
    EXPECT_EQ(shared->users, 1);
    release_render_buffer(users[1]);
    EXPECT_EQ(render_handle_lookup(sharedHandle), nullptr);
    // The second release frees its own record and, as the shared count reaches 0, the shared one
    // too: with the first release that makes 3 handles.
    EXPECT_EQ(render_handles_used(), used - 3);
    // A free handle or one outside the table: nothing.
    release_render_buffer(users[1]);
    release_render_buffer(-5);
    // A repeated release must not lower the count again, nor may a negative handle reach into the
    // table.
    EXPECT_EQ(render_handles_used(), used - 3);
}

} // namespace
