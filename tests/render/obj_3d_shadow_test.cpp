// Ground shadows: the quad under the model, the ray-cast texels, the cache
// files and the cached surfaces, and the flattening shadow matrix.

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "core/folders.h"
#include "obj_3d_test_util.h"
#include "render/obj_3d_shadow.h"

namespace {

// A temporary file of a cache write is still in the data cache folder.
bool temp_file_left_in_cache() {
    // This form of the iterator throws if the folder is missing, so it is called only after the
    // test has put something in the cache folder.
    for (const auto& entry : std::filesystem::directory_iterator(data_cache_path()))
        if (is_atomic_temp_name(entry.path().string())) return true;
    return false;
}

using namespace obj_test;
namespace fs = std::filesystem;

constexpr uint16_t kShadowPixel = 0x3006; // dark blue, alpha 3 of 15 (ARGB4444)
constexpr uint16_t kClearPixel = 0x0006;  // the same blue, fully clear

using Model = std::unique_ptr<obj_3d>;

// The shadow picture's texels, row by row.
std::vector<uint16_t> shadow_pixels(const obj_3d& shadow) {
    std::vector<uint16_t> out;
    const pcx* image = shadow.textures[0].image;
    // A missing picture, another depth or no data gives an empty list, so tests that index the
    // result assert its size first.
    if (!image || image->bits != 16 || !image->data()) return out;
    for (int64_t i = 0; i < image->pixel_count(); ++i)
        out.push_back(pcx_pixels::load16(image->data() + i * 2));
    return out;
}

// An empty list counts 0, so expecting 256 of one value also fails when the shadow has no readable
// picture.
int count_of(const std::vector<uint16_t>& pixels, uint16_t value) {
    int n = 0;
    for (uint16_t p : pixels)
        n += p == value;
    return n;
}

// A square two-triangle plate lying flat at height h over x0..x1, z0..z1.
ObjFileContent plate(int32_t x0, int32_t x1, int32_t z0, int32_t z1, int32_t h,
                     const std::string& texture) {
    ObjFileContent c;
    // y grows downwards, so a plate at height 20 has y = -20. The corners go round the square, and
    // the two faces below share the diagonal 0-2, leaving no gap between them.
    c.vertices = {{x0, -h, z0}, {x1, -h, z0}, {x1, -h, z1}, {x0, -h, z1}};
    // With an empty name the model gets no texture from its file, which leaves slot 0 for a
    // surface the test adds itself.
    if (!texture.empty()) c.textures = {texture};
    for (auto tri : {std::array<int32_t, 3>{0, 1, 2}, std::array<int32_t, 3>{0, 2, 3}}) {
        obj_face f = obj_face_make(tri[0], tri[1], tri[2], 0);
        // All corners carry the same coordinate, so every hit on the plate samples one and the
        // same texel. Whether the plate casts then depends on that texel alone, not on where the
        // ray meets it.
        for (auto& uv : f.uv)
            uv[0] = uv[1] = obj_texcoord(2);
        c.faces.push_back(f);
    }
    return c;
}

class GroundShadow : public ObjTest {
protected:
    void SetUp() override {
        ObjTest::SetUp();
        open_recording();
        // Every texel is index 5, which is not the transparent index 254, so any hit inside the
        // picture casts a shadow.
        opaque = write_picture8("opaque.pcx", 8, 8, [](int, int) { return 5; });
    }

    // A model read from its file and placed at the origin with the heading.
    Model load(const std::string& path, int32_t heading = 0) {
        // The model is placed before it is handed out because the bake works on the world
        // vertices. The heading given here turns the model; the one given to make_ground_shadow is
        // a separate argument and also goes into the cache name.
        Model m(new obj_3d(path.c_str()));
        m->place(0, 0, 0, static_cast<float>(heading), 0.0f, 0.0f);
        return m;
    }

    // n is the exponent of the texture's side: 2 gives 4 texels, 4 gives 16 and 8 gives 256. Pass
    // the exponent really used, since a request for 9 is stored under 8.
    std::string dat_path(const std::string& model, int32_t heading, int32_t n) {
        return ground_shadow_cache_path(model.c_str(), heading, n, ".dat");
    }

    std::vector<std::string> cache_files() {
        std::vector<std::string> out;
        // With the error code a missing folder yields an empty list instead of an exception. The
        // list is sorted because directory order is unspecified.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(data_cache_path(), ec))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string opaque;
};

TEST_F(GroundShadow, QuadSpansTheHeightAndTwiceTheRadius) {
    struct Case {
        std::vector<std::array<int32_t, 3>> points;
        // radius is the largest horizontal distance of a vertex from the origin, ignoring y: (6,
        // 0, 8) gives 10. xMin is -radius, and xMax is the larger of the height and twice the
        // radius: 80, 200 and 24 in the three cases.
        int32_t xMin, xMax, radius;
    };
    const Case cases[] = {
        // Height 50, radius 40: the shadow reaches twice the radius.
        {{{0, -50, 0}, {40, 0, 0}, {0, 0, -30}}, -40, 80, 40},
        // A tall thin pole: the height wins.
        {{{0, -200, 0}, {6, 0, 8}, {-3, -10, 0}}, -10, 200, 10},
        // Everything below the ground: height 0.
        {{{5, 10, 0}, {0, 20, 12}, {-12, 0, 0}}, -12, 24, 12},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(k);
        ObjFileContent content;
        content.vertices = c.points;
        content.textures = {opaque};
        content.faces = {obj_face_make(0, 1, 2, 0)};
        // A new file name per case keeps one case from picking up another's cached shadow. The
        // trace above has already taken the value of k before it is incremented here.
        const std::string path = write_obj("quad" + std::to_string(k++) + ".obj", content);
        Model model = load(path);
        // Exponent 3 asks for 8 x 8 texels, which is where the 7 and 8 in the texture coordinates
        // and the texel scale of 8 come from.
        Model shadow(model->make_ground_shadow(0, 3));
        ASSERT_TRUE(shadow);

        const int32_t r = c.radius;
        ASSERT_EQ(shadow->vertexCount, 4);
        // Corner 0 to corner 1 runs along z, from r to -r, and corner 0 to corner 3 runs along x,
        // from xMax to -r. Texture columns therefore follow z and rows follow x, an order the
        // texel tests below rely on.
        const obj_vertex want[4] = {{c.xMax, 0, r}, {c.xMax, 0, -r}, {-r, 0, -r}, {-r, 0, r}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(shadow->vertices[i].x, want[i].x) << i;
            EXPECT_EQ(shadow->vertices[i].y, 0) << i;
            EXPECT_EQ(shadow->vertices[i].z, want[i].z) << i;
            EXPECT_EQ(shadow->worldVertices[i].x, want[i].x) << i;
        }
        EXPECT_EQ(shadow->vertices[2].x, c.xMin);

        // Two faces over the corners, slot 0, the texture's full square with
        // corner 2's coordinate one texel below the edge.
        ASSERT_EQ(shadow->faceCount, 2);
        // Both faces use corners 0 and 2 and must give them equal coordinates, or the picture
        // would tear along the diagonal. By corner the coordinates are 0: (0, 0), 1: (7, 0), 2:
        // (7, 8), 3: (0, 7).
        const int32_t corners[2][3] = {{2, 1, 0}, {0, 3, 2}};
        const int32_t uv[2][6] = {{7, 8, 7, 0, 0, 0}, {0, 0, 0, 7, 7, 8}};
        for (int f = 0; f < 2; ++f) {
            const obj_face& face = shadow->faces[f];
            EXPECT_EQ(face.slot, 0);
            EXPECT_EQ(face.flags, 0);
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(face.corner[i], corners[f][i]) << f << "," << i;
                EXPECT_EQ(face.uv[i][0], uv[f][i * 2]) << f << "," << i;
                EXPECT_EQ(face.uv[i][1], uv[f][i * 2 + 1]) << f << "," << i;
            }
        }
        EXPECT_EQ(shadow->textureSlotCount, 1);
        EXPECT_EQ(shadow->renderMode, OBJ_RENDER_ALPHA);
        EXPECT_FLOAT_EQ(shadow->renderModeValue, 0.09375f);
        ASSERT_NE(shadow->heldSurfaces[0], nullptr);
        EXPECT_EQ(shadow->textures[0].texelScale, shadow->heldSurfaces[0]->textureWidth);
        EXPECT_EQ(shadow->textures[0].texelScale, 8);
    }
}

TEST_F(GroundShadow, PlateThrowsItsShadowTowardsPlusX) {
    // A plate at height 20 over x, z in -10..10: radius 14, extent 28. Its
    // shadow lies over x in 10..30 (cut at 28), z in -10..10.
    const std::string path = write_obj("plate.obj", plate(-10, 10, -10, 10, 20, opaque));
    // The light runs along (1, 1, 0), so a point at height 20 lands 20 further along x with z
    // unchanged: the plate's edge at x = -10 falls on x = 10.
    Model model = load(path);
    Model shadow(model->make_ground_shadow(0, 4));
    ASSERT_TRUE(shadow);
    const std::vector<uint16_t> pixels = shadow_pixels(*shadow);
    const int s = 16;
    ASSERT_EQ(pixels.size(), static_cast<size_t>(s * s));
    int shadowed = 0;
    for (int j = 0; j < s; ++j) {
        for (int i = 0; i < s; ++i) {
            // The texel centre on the ground: columns run from z = 14 to -14,
            // rows from x = 28 to -14.
            const double z = 14.0 - 28.0 * (i + 0.5) / s;
            // 42 is the quad's whole x span, from 28 to -14. Row 6 has its centre at 28 - 42 * 6.5
            // / 16 = 10.9375, inside the shadow, and row 7 at 8.3125, outside it.
            const double x = 28.0 - 42.0 * (j + 0.5) / s;
            // No texel centre falls exactly on one of these borders, so rounding in the bake
            // cannot tip a texel to the other side.
            const bool inside = x >= 10.0 && x <= 30.0 && z >= -10.0 && z <= 10.0;
            EXPECT_EQ(pixels[j * s + i], inside ? kShadowPixel : kClearPixel) << i << "," << j;
            shadowed += inside;
        }
    }
    // Guards against a test that passes because nothing was expected in shadow. Rows 0 to 6 and
    // columns 2 to 13 are inside, 84 texels.
    EXPECT_GT(shadowed, 20);

    // One cache file, named after the model with the digest, heading, 0 and n.
    const std::vector<std::string> files = cache_files();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0], fs::path(dat_path(path, 0, 4)).filename().string());
    EXPECT_EQ(files[0].rfind("plate_", 0), 0u) << files[0];
    EXPECT_EQ(files[0].substr(files[0].size() - 10), "_0_0_4.dat");
    // Only the length of the digest is checked: eight characters between the model name and the
    // heading.
    EXPECT_EQ(files[0].size(), std::string("plate_12345678_0_0_4.dat").size());
    // The file holds the texels as an 8-bit picture.
    pcx cached;
    ASSERT_NE(cached.load(dat_path(path, 0, 4).c_str()), nullptr);
    // The width is asserted before the loop so that the index stays within the loaded picture. In
    // the file 192 stands for shadow and 254 for clear, while the surface in memory holds the
    // 16-bit pixels.
    ASSERT_EQ(cached.width, s);
    for (int i = 0; i < s * s; ++i)
        EXPECT_EQ(cached.pixels[i], pixels[i] == kShadowPixel ? 192 : 254) << i;
}

TEST_F(GroundShadow, ExponentAboveEightGives256Texels) {
    const std::string path = write_obj("big.obj", plate(-10, 10, -10, 10, 20, opaque));
    Model model = load(path, 45);
    // The exponent is limited to 8, and the limited value also goes into the file name, so
    // requests for 8 and 9 lead to the same cache file.
    Model shadow(model->make_ground_shadow(45, 9));
    ASSERT_TRUE(shadow);
    ASSERT_NE(shadow->textures[0].image, nullptr);
    EXPECT_EQ(shadow->textures[0].image->width, 256);
    EXPECT_EQ(shadow->textures[0].image->height, 256);
    // The first corner of face 0 is quad corner 2, whose coordinates are side - 1 and side, here
    // 255 and 256.
    EXPECT_EQ(shadow->faces[0].uv[0][0], 255);
    EXPECT_EQ(shadow->faces[0].uv[0][1], 256);
    EXPECT_TRUE(file_is_there(dat_path(path, 45, 8)));
    EXPECT_FALSE(file_is_there(dat_path(path, 45, 9)));
    EXPECT_EQ(cache_files().size(), 1u);
}

TEST_F(GroundShadow, SecondShadowUsesTheCachedSurface) {
    const std::string path = write_obj("hut.obj", plate(-10, 10, -10, 10, 20, opaque));
    Model model = load(path);
    Model first(model->make_ground_shadow(0, 4));
    ASSERT_TRUE(first);
    const std::string dat = dat_path(path, 0, 4);
    ASSERT_TRUE(file_is_there(dat));
    // Without the file the second shadow can only come from the cache.
    fs::remove(dat);
    Model second(model->make_ground_shadow(0, 4));
    ASSERT_TRUE(second);
    // The same pointer means the surface was shared. This works only while the first shadow is
    // alive, since the surface goes with its last user.
    EXPECT_EQ(second->heldSurfaces[0], first->heldSurfaces[0]);
    EXPECT_FALSE(file_is_there(dat));
    // Another heading is another shadow.
    Model turned(model->make_ground_shadow(90, 4));
    // The model itself was not turned; the heading argument alone is enough to select another
    // surface and another file.
    EXPECT_NE(turned->heldSurfaces[0], first->heldSurfaces[0]);
    EXPECT_TRUE(file_is_there(dat_path(path, 90, 4)));
}

TEST_F(GroundShadow, LaterShadowReadsTheCacheFileWithoutRecomputing) {
    const std::string path = write_obj("car.obj", plate(-10, 10, -10, 10, 20, opaque));
    const std::string dat = dat_path(path, 0, 4);
    {
        // The block ends the lives of the model and its shadow, so that the later shadow has to go
        // to the file and cannot be served from a live surface.
        Model model = load(path);
        Model first(model->make_ground_shadow(0, 4));
        ASSERT_TRUE(first);
    }
    // The surface went with its last user.
    EXPECT_EQ(SurfaceHandler::find(dat.c_str()), nullptr);

    // A cache file that differs from what the model casts: all shadow.
    pcx all;
    // The size must be the 16 x 16 that exponent 4 asks for, and 192 is a valid shadow texel;
    // otherwise the file would be rejected and the shadow recomputed.
    all.create_virtual(16, 16, "all", 8);
    std::fill(all.pixels.begin(), all.pixels.end(), 192);
    ASSERT_EQ(all.write(dat.c_str()), 0);
    Model model = load(path);
    Model second(model->make_ground_shadow(0, 4));
    const std::vector<uint16_t> pixels = shadow_pixels(*second);
    ASSERT_EQ(pixels.size(), 256u);
    // A recomputed plate would leave many texels clear, so 256 shadow texels prove that the file's
    // contents were used.
    EXPECT_EQ(count_of(pixels, kShadowPixel), 256);
    EXPECT_STREQ(second->textures[0].image->name, dat.c_str());
}

TEST_F(GroundShadow, DamagedCacheFileIsRecomputedAndRewritten) {
    const std::string path = write_obj("sled.obj", plate(-10, 10, -10, 10, 20, opaque));
    const std::string dat = dat_path(path, 0, 4);
    std::vector<uint16_t> want;
    {
        // The block releases the surface here too; while it lived, the damaged files written below
        // would never be read.
        Model model = load(path);
        Model shadow(model->make_ground_shadow(0, 4));
        want = shadow_pixels(*shadow);
    }
    const std::string good = read_file_bytes(dat);
    // Makes sure that the cut at 140 bytes below really shortens the file.
    ASSERT_GT(good.size(), 200u);

    pcx small;
    small.create_virtual(8, 8, "small", 8);
    std::fill(small.pixels.begin(), small.pixels.end(), 192);
    const std::vector<uint8_t> smallBytes = small.encode();
    pcx foreign;
    foreign.create_virtual(16, 16, "foreign", 8);
    std::fill(foreign.pixels.begin(), foreign.pixels.end(), 7);
    const std::vector<uint8_t> foreignBytes = foreign.encode();
    const std::string damaged[] = {
        good.substr(0, 140),                                   // cut inside the data
        std::string(smallBytes.begin(), smallBytes.end()),     // another size
        std::string(foreignBytes.begin(), foreignBytes.end()), // not shadow texels
        "not a picture",
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        write_file_bytes(dat, bytes);
        // Model and shadow are local to each pass, so the surface is gone before the next damaged
        // file is written and each one is actually read.
        Model model = load(path);
        Model shadow(model->make_ground_shadow(0, 4));
        EXPECT_EQ(shadow_pixels(*shadow), want);
        // The rewritten file must match the first byte for byte, so the bake and the encoding have
        // to give the same output for the same model.
        EXPECT_EQ(read_file_bytes(dat), good);
        EXPECT_FALSE(temp_file_left_in_cache());
    }
}

TEST_F(GroundShadow, SameNamedModelsInDifferentFoldersGetTheirOwnCache) {
    fs::create_directories(folder + "/a");
    fs::create_directories(folder + "/b");
    const std::string low = write_obj("a/box.obj", plate(-10, 10, -10, 10, 4, opaque));
    const std::string high = write_obj("b/box.obj", plate(-10, 10, -10, 10, 20, opaque));
    EXPECT_NE(dat_path(low, 0, 4), dat_path(high, 0, 4));

    // All models and shadows stay alive to the end, so the surface comparisons are between live
    // objects.
    Model lowModel = load(low), highModel = load(high);
    Model lowShadow(lowModel->make_ground_shadow(0, 4));
    Model highShadow(highModel->make_ground_shadow(0, 4));
    EXPECT_NE(lowShadow->heldSurfaces[0], highShadow->heldSurfaces[0]);
    // Both quads have the same size, because twice the radius, 28, exceeds either height. The
    // texels differ since the low plate's shadow is shifted by 4 along x and the high one's by 20.
    EXPECT_NE(shadow_pixels(*lowShadow), shadow_pixels(*highShadow));
    const std::vector<std::string> files = cache_files();
    ASSERT_EQ(files.size(), 2u);
    for (const std::string& f : files)
        EXPECT_EQ(f.rfind("box_", 0), 0u) << f;

    // The same model again shares its own file and surface.
    Model again = load(high);
    Model againShadow(again->make_ground_shadow(0, 4));
    EXPECT_EQ(againShadow->heldSurfaces[0], highShadow->heldSurfaces[0]);
    EXPECT_EQ(cache_files().size(), 2u);
}

TEST_F(GroundShadow, OnlyOpaqueTexelsCastShadows) {
    struct Case {
        const char* what;
        int32_t bits;
        uint32_t format;
        uint32_t value;
        bool casts;
    };
    // The 8-bit picture casts unless the texel is the transparent index, ARGB1555 casts with its
    // top bit set, and 32-bit casts with full alpha. RGB565 and ARGB4444 cast nothing, even with
    // an opaque texel.
    const Case cases[] = {
        {"8-bit colour", 8, PCX_FORMAT_INDEXED, 5, true},
        {"8-bit transparent index", 8, PCX_FORMAT_INDEXED, 254, false},
        {"ARGB1555 opaque", 16, PCX_FORMAT_ARGB1555, 0x801F, true},
        {"ARGB1555 clear", 16, PCX_FORMAT_ARGB1555, 0x001F, false},
        {"RGB565", 16, PCX_FORMAT_RGB565, 0xFFFF, false},
        {"ARGB4444 opaque", 16, PCX_FORMAT_ARGB4444, 0xF00F, false},
        {"32-bit opaque", 32, PCX_FORMAT_ARGB32, 0xFF102030, true},
        {"32-bit clear", 32, PCX_FORMAT_ARGB32, 0x00102030, false},
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case its own model file, so no case reuses another's cache.
        const std::string name = "tex" + std::to_string(k++);
        fs::create_directories(folder + "/" + name);
        const std::string path = write_obj(name + "/plate.obj", plate(-10, 10, -10, 10, 20, ""));
        Model model = load(path);
        auto* picture = new pcx;
        picture->create_virtual(8, 8, name.c_str(), c.bits);
        // The depth alone cannot tell the three 16-bit formats in the table apart, so the format
        // is set explicitly.
        picture->format = c.format;
        for (int64_t i = 0; i < picture->pixel_count(); ++i)
            picture->set_pixel_at(i, c.value);
        TextureWrapper* surface = SurfaceHandler::load(name.c_str(), picture, 0, 0, 0, 0, 1, 1);
        // The picture was made with new and the test never deletes it, so the surface is marked as
        // its owner.
        surface->ownsPicture = 1;
        // The plate's faces name slot 0 and its file names no texture, so this surface is the one
        // they sample.
        ASSERT_EQ(model->add_texture(surface), 0);

        Model shadow(model->make_ground_shadow(0, 4));
        const std::vector<uint16_t> pixels = shadow_pixels(*shadow);
        ASSERT_EQ(pixels.size(), 256u);
        if (c.casts)
            EXPECT_GT(count_of(pixels, kShadowPixel), 20);
        else
            EXPECT_EQ(count_of(pixels, kClearPixel), 256);
    }
}

TEST_F(GroundShadow, TextureCoordinatesOutsideThePictureCastNothing) {
    ObjFileContent content = plate(-10, 10, -10, 10, 20, opaque);
    // Only u is moved out of range; v stays at texel 2, so the miss is due to the column alone.
    for (obj_face& f : content.faces)
        for (auto& uv : f.uv)
            uv[0] = obj_texcoord(8); // one past the 8-texel picture
    Model model = load(write_obj("off.obj", content));
    Model shadow(model->make_ground_shadow(0, 4));
    EXPECT_EQ(count_of(shadow_pixels(*shadow), kClearPixel), 256);
}

TEST_F(GroundShadow, RayMeetingAFaceOnItsEdgeCounts) {
    // A triangle at height 8 over (6, 12), (6, -4), (-10, 4) in (x, z) and a
    // loose vertex giving radius 16: the quad is x -16..32, z -16..16 and
    // with 4 x 4 texels the rays meet the triangle's plane at x = 18, 6, -6,
    // -18 (rows) and z = 12, 4, -4, -12 (columns). Row 1 runs along the
    // triangle's edge x = 6: its corners and the middle of that edge.
    ObjFileContent content;
    // The last vertex belongs to no face. It casts nothing itself but still counts for the radius,
    // and so sets the size of the quad.
    content.vertices = {{6, -8, 12}, {6, -8, -4}, {-10, -8, 4}, {0, 0, 16}};
    content.textures = {opaque};
    content.faces = {obj_face_make(0, 1, 2, 0)};
    Model model = load(write_obj("edge.obj", content));
    Model shadow(model->make_ground_shadow(0, 2));
    ASSERT_EQ(shadow->vertices[0].x, 32);
    ASSERT_EQ(shadow->vertices[0].z, 16);
    const std::vector<uint16_t> pixels = shadow_pixels(*shadow);
    ASSERT_EQ(pixels.size(), 16u);
    // Row 2 meets the plane at x = -6, where the triangle covers z from 2 to 6, so only column 1
    // at z = 4 is hit. In row 1 the hits at z = 12 and -4 are corners, and z = -12 is outside.
    const int want[4][4] = {{0, 0, 0, 0}, {1, 1, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pixels[j * 4 + i], want[j][i] ? kShadowPixel : kClearPixel)
                << "column " << i << ", row " << j;
}

TEST_F(GroundShadow, ModelWithoutFileIsShadowedWithoutCache) {
    Model model(model_of({{-10, -20, -10}, {10, -20, -10}, {10, -20, 10}, {-10, -20, 10}},
                         {obj_face_make(0, 1, 2, 0), obj_face_make(0, 2, 3, 0)}));
    // The model is built in memory, so the coordinates are set straight on its faces, all at one
    // texel, as the plate does for models read from files.
    for (int f = 0; f < 2; ++f)
        for (auto& uv : model->faces[f].uv)
            uv[0] = uv[1] = 1;
    ASSERT_EQ(model->add_texture(SurfaceHandler::load(opaque.c_str(), nullptr, 0, 0, 0, 0, 1, 1)),
              0);
    model->place(0, 0, 0, 0, 0, 0);
    Model first(model->make_ground_shadow(0, 4));
    Model second(model->make_ground_shadow(0, 4));
    EXPECT_GT(count_of(shadow_pixels(*first), kShadowPixel), 20);
    EXPECT_EQ(shadow_pixels(*first), shadow_pixels(*second));
    // Without a file there is no cache name to share under, so each call bakes its own surface.
    // Its generated name must differ from the others, or the surface lookup could mix them up.
    EXPECT_NE(first->heldSurfaces[0], second->heldSurfaces[0]);
    EXPECT_STRNE(first->textures[0].image->name, second->textures[0].image->name);
    EXPECT_EQ(std::string(first->textures[0].image->name).rfind("SHADOW", 0), 0u);
    EXPECT_TRUE(cache_files().empty());
}

TEST_F(GroundShadow, UnwritableCacheStillGivesTheShadow) {
    const std::string path = write_obj("shed.obj", plate(-10, 10, -10, 10, 20, opaque));
    std::vector<uint16_t> want;
    {
        // The shadow is released at the end of the block, so the one made below cannot come from a
        // live surface.
        Model model = load(path);
        Model shadow(model->make_ground_shadow(0, 4));
        want = shadow_pixels(*shadow);
    }
    // The .dat path is taken by a folder: nothing can be written there.
    const std::string dat = dat_path(path, 0, 4);
    // The file from the first bake has to go before a folder can take its name.
    fs::remove(dat);
    fs::create_directories(dat);
    Model model = load(path);
    Model shadow(model->make_ground_shadow(0, 4));
    EXPECT_EQ(shadow_pixels(*shadow), want);
    EXPECT_FALSE(temp_file_left_in_cache());
}

// Each texel tried against every face, the ray from its centre along the
// light (1, 1, 0) meeting the face's plane inside the face: the plain form
// of the bake, to hold the bake's shortcuts to.
std::vector<uint8_t> shadow_texels_each_against_all(const obj_3d& model,
                                                    const obj_vertex corners[4], int32_t s) {
    // Every texel starts clear and is only ever switched to shadow, so a texel no face covers
    // stays clear. The model must already be placed and have an 8-bit picture in slot 0, which is
    // sampled for all faces whatever slot they name.
    std::vector<uint8_t> out(static_cast<size_t>(s) * s, GROUND_SHADOW_CLEAR);
    const pcx& image = *model.textures[0].image;
    const auto at = [](const obj_vertex& v, int k) {
        return double(k == 0 ? v.x : k == 1 ? v.y : v.z);
    };
    for (int32_t j = 0; j < s; ++j)
        for (int32_t i = 0; i < s; ++i) {
            // fi and fj are the texel centre as fractions of the quad: columns from corner 0
            // towards corner 1, rows from corner 0 towards corner 3. With 16 texels, column 0 lies
            // at 0.5 / 16 = 0.03125.
            const double fi = (i + 0.5) / s, fj = (j + 0.5) / s;
            double p[3] = {at(corners[0], 0) + (at(corners[1], 0) - at(corners[0], 0)) * fi +
                               (at(corners[3], 0) - at(corners[0], 0)) * fj,
                           0.0,
                           at(corners[0], 2) + (at(corners[1], 2) - at(corners[0], 2)) * fi +
                               (at(corners[3], 2) - at(corners[0], 2)) * fj};
            for (int32_t f = 0; f < model.faceCount; ++f) {
                const obj_face& face = model.faces[f];
                double a[3], e1[3], e2[3];
                for (int k = 0; k < 3; ++k) {
                    a[k] = at(model.worldVertices[face.corner[0]], k);
                    e1[k] = at(model.worldVertices[face.corner[1]], k) - a[k];
                    e2[k] = at(model.worldVertices[face.corner[2]], k) - a[k];
                }
                // The cross product of the two edges is the face's normal, left unnormalised; its
                // length cancels out in t below.
                const double m[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                     e1[0] * e2[1] - e1[1] * e2[0]};
                const double md = m[0] + m[1];
                // md is the normal's part along the light. Near zero the ray runs parallel to the
                // plane, and the division below would blow up. A face without area has a zero
                // normal and is dropped here too.
                if (std::fabs(md) <= 0.0001) continue;
                // Solves for the point p + t * (1, 1, 0) on the plane. For a flat plate with y =
                // -20 the result is t = -20, so a ray from ground x = 26.6875 meets it at x =
                // 6.6875.
                const double t =
                    (m[0] * (a[0] - p[0]) + m[1] * (a[1] - p[1]) + m[2] * (a[2] - p[2])) / md;
                // The hit point relative to corner 0. p[1] is 0, so its y is just t, and z stays
                // that of the texel because the light has no z part.
                const double w[3] = {p[0] + t - a[0], t - a[1], p[2] - a[2]};
                const auto dot = [](const double* x, const double* y) {
                    return x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
                };
                const double d00 = dot(e1, e1), d01 = dot(e1, e2), d11 = dot(e2, e2);
                // This equals the squared length of the normal, so it cannot be zero for a face
                // that passed the test on md.
                const double denom = d00 * d11 - d01 * d01;
                const double d20 = dot(w, e1), d21 = dot(w, e2);
                // beta and gamma are the hit's weights for corners 1 and 2; corner 0 has the rest,
                // 1 - beta - gamma. They are found by projecting w on both edges.
                const double beta = (d11 * d20 - d01 * d21) / denom;
                const double gamma = (d00 * d21 - d01 * d20) / denom;
                // The borders belong to the face, so a ray through an edge or a corner counts.
                // Written as a negated condition, it also skips a face whose weights are not
                // numbers.
                if (!(beta >= 0.0 && gamma >= 0.0 && gamma <= 1.0 && beta <= 1.0 - gamma)) continue;
                const double u = (face.uv[0][0] + beta * (face.uv[1][0] - face.uv[0][0]) +
                                  gamma * (face.uv[2][0] - face.uv[0][0]));
                const double v = (face.uv[0][1] + beta * (face.uv[1][1] - face.uv[0][1]) +
                                  gamma * (face.uv[2][1] - face.uv[0][1]));
                // The range is checked before the texel is read, which keeps the index inside the
                // picture. Both coordinates are non-negative by then, so the casts round down: u =
                // 7.9 reads column 7.
                if (u >= 0 && v >= 0 && u < image.width && v < image.height &&
                    image.data()[static_cast<int64_t>(v) * image.width + static_cast<int64_t>(u)] !=
                        GROUND_SHADOW_CLEAR) {
                    out[static_cast<size_t>(j) * s + i] = GROUND_SHADOW_TEXEL;
                    // One hit settles the texel, so the order of the faces has no effect on the
                    // result.
                    break;
                }
            }
        }
    return out;
}

// The bake tries a face only on the texels under its outline: on a heap of
// triangles of every slant and size, some reaching past the quad, some
// standing edge-on to the light, over a picture with holes and seen from
// several headings, it must cast exactly the texels the plain form casts.
TEST(GroundShadowBake, CastsWhatEveryTexelAgainstEveryFaceCasts) {
    pcx picture;
    picture.create_virtual(8, 8, "holes", 8);
    for (int64_t i = 0; i < picture.pixel_count(); ++i)
        picture.pixels[static_cast<size_t>(i)] = (i * 7) % 5 == 0 ? GROUND_SHADOW_CLEAR : 40;
    // A fixed seed gives the same heap on every run, so a failure can be repeated. It is not reset
    // between headings, so each heading gets triangles of its own.
    uint32_t seed = 7;
    const auto next = [&seed](int32_t range) {
        // The unsigned multiplication wraps by definition. Shifting out the low 8 bits matters
        // because the low bits of such a generator repeat after a short period. The result lies in
        // 0..range - 1.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(range));
    };
    for (int32_t heading : {0, 37, 90, 215}) {
        SCOPED_TRACE(heading);
        std::vector<std::array<int32_t, 3>> points;
        std::vector<obj_face> faces;
        for (int f = 0; f < 40; ++f) {
            const int32_t base = static_cast<int32_t>(points.size());
            const int32_t cx = next(600) - 300, cz = next(600) - 300, h = next(500);
            // Every fourth triangle is drawn from a box of 400 units and the rest from one of 60,
            // so the heap mixes faces covering many texels with ones that may fall between texel
            // centres.
            const int32_t size = f % 4 == 0 ? 400 : 60;
            // The braces fix the order of the calls to next from left to right, so the points do
            // not depend on the compiler.
            for (int k = 0; k < 3; ++k)
                points.push_back(
                    {cx + next(size) - size / 2, -h - next(size), cz + next(size) - size / 2});
            if (f == 5) // edge-on to the light: its normal has no part along (1, 1, 0)
                points.back() = {points[base][0] + 50, points[base][1] - 50, points[base][2]};
            obj_face face = obj_face_make(base, base + 1, base + 2, 0);
            // next(9) can give 8, one past the picture's last texel, so some hits fall outside the
            // picture and must cast nothing.
            for (int k = 0; k < 3; ++k) {
                face.uv[k][0] = obj_texcoord(next(9));
                face.uv[k][1] = obj_texcoord(next(9));
            }
            faces.push_back(face);
        }
        std::unique_ptr<obj_3d> model(model_of(points, faces));
        // The slot only borrows the picture, which lives on the test's stack and serves all four
        // headings.
        model->textures[0].image = &picture;
        model->textureSlotCount = 1;
        model->place(0, 0, 0, static_cast<float>(heading), 0.0f, 0.0f);
        obj_vertex corners[4];
        // The corners are taken after the model is placed, and the same four go to the bake and to
        // the plain form, so both look at the same texel centres.
        ground_shadow_corners(*model, corners);
        for (int32_t s : {16, 64}) {
            pcx image;
            image.create_virtual(s, s, "bake", 8);
            ground_shadow_compute(*model, corners, s, &image);
            const std::vector<uint8_t> want = shadow_texels_each_against_all(*model, corners, s);
            const std::vector<uint8_t> got(image.data(), image.data() + image.pixel_count());
            EXPECT_EQ(got, want) << s;
            // Two empty shadows would also be equal, so a minimum is asked for: more than 4 texels
            // at size 16 and more than 16 at size 64.
            EXPECT_GT(std::count(got.begin(), got.end(), GROUND_SHADOW_TEXEL), s / 4);
        }
        // The slot is emptied before the model is destroyed, so the model never gets to release a
        // picture it does not own. The checks above are EXPECTs, which do not leave the loop early
        // on failure.
        model->textures[0].image = nullptr;
        model->textureSlotCount = 0;
    }
}

TEST(ShadowProjection, FlattensAlongTheLight) {
    obj_3d model(4);
    model.set_shadow_projection(50, 999, -20, 5, 6, 7);
    EXPECT_EQ(model.postFlag, 1);
    const float* m = model.postMatrix;
    // The point is a row vector multiplied from the left, so the matrix keeps its translation in
    // the last four values. With 1 as the fourth component, 5, 6 and 7 are added in full.
    const float p[4] = {10, -100, 30, 1};
    float out[4] = {};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            out[j] += p[i] * m[i * 4 + j];
    // 50 and -20 act as hundredths of the height added to x and z: x = 10 - 50 + 5 = -35 and z =
    // 30 + 20 + 7 = 57. y shrinks to a thousandth, -0.1, before 6 is added. The 999 appears in
    // none of the results.
    EXPECT_FLOAT_EQ(out[0], 10 - 100 * 0.5f + 5);
    EXPECT_FLOAT_EQ(out[1], -0.1f + 6);
    EXPECT_FLOAT_EQ(out[2], 30 + 100 * 0.2f + 7);
    EXPECT_FLOAT_EQ(out[3], 1);
}

} // namespace
