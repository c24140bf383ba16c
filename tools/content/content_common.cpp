/*
 * Gives the generators their shared output and drawing tools. A game path is turned into a real
 * path under root, handed to the format's writer, and the writer's result is boiled down to 0 or
 * -1 with a message. Sprites start as a blank_sprite, are painted through SpriteCanvas, where
 * every shape ends in put and so is clipped there, and are then saved from its image. The noise
 * functions depend on their arguments alone, so repeated runs give the same content.
 */
#include "content_common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <utility>

#include "render/pcx.h"
#include "render/sprite.h"
#include "render/sprite_writer.h"

namespace {

namespace fs = std::filesystem;

// The file-system path of a game path, its folder made.
fs::path prepared(const fs::path& root, const std::string& gamePath) {
    const fs::path path = game_file(root, gamePath);
    std::error_code ec;
    // An error is dropped here; if the folder is missing, the writer's own failure reports it.
    fs::create_directories(path.parent_path(), ec);
    return path;
}

// 0, or -1 with a message naming the file the writer could not write.
int reported(int result, const fs::path& path) {
    if (result == 0) return 0;
    std::fprintf(stderr, "content_tool: cannot write %s\n", path.c_str());
    return -1;
}

} // namespace

// Unsigned arithmetic wraps by definition, so the result is the same everywhere. The shifts fold
// high bits into the low ones, which callers pick out with a remainder. Changing a constant
// changes all content drawn from it.
uint32_t content_hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// index is not checked, and a channel outside 0..255 is cut to its low byte: 256 becomes 0.
void set_palette_entry(pcx& image, int index, Rgb c) {
    image.palette[index][0] = static_cast<uint8_t>(c.r);
    image.palette[index][1] = static_cast<uint8_t>(c.g);
    image.palette[index][2] = static_cast<uint8_t>(c.b);
    image.palette[index][3] = 0;
}

// For example gfx\3ds/fish/Ahven.3ds becomes gfx/3ds/fish/Ahven.3ds under root. The game path must
// be relative, as a leading separator would make the join discard root.
fs::path game_file(const fs::path& root, const std::string& gamePath) {
    std::string p = gamePath;
    for (char& c : p)
        if (c == '\\') c = '/';
    return root / p;
}

int write_object_file(const fs::path& root, const std::string& gamePath,
                      const ObjFileContent& content) {
    const fs::path path = game_file(root, gamePath);
    return reported(obj_file_write(path.string(), content), path);
}

int write_picture(const fs::path& root, const std::string& gamePath, const pcx& image) {
    const fs::path path = prepared(root, gamePath);
    return reported(image.write(path.c_str()), path);
}

SprImage blank_sprite(int width, int height, int frames, uint8_t transparent, const Rgb* colours,
                      int count) {
    SprImage image;
    image.frames = frames;
    image.width = width;
    image.height = height;
    image.transparent = transparent;
    // The cast comes first so that the product is worked out in size_t, not int.
    image.pixels.assign(static_cast<size_t>(width) * height * frames, transparent);
    for (int i = 0; i < count; ++i) {
        image.palette[i][0] = static_cast<uint8_t>(colours[i].r);
        image.palette[i][1] = static_cast<uint8_t>(colours[i].g);
        image.palette[i][2] = static_cast<uint8_t>(colours[i].b);
    }
    return image;
}

SpriteCanvas::SpriteCanvas(SprImage blank) : image(std::move(blank)) {}

// Only x and y are clipped; frame must be in range. With frames of 16 x 8, frame 2, x 3, y 5 is
// pixel (2 * 8 + 5) * 16 + 3 = 339.
void SpriteCanvas::put(int frame, int x, int y, uint8_t c) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    image.pixels[(static_cast<size_t>(frame) * image.height + y) * image.width + x] = c;
}

// x1 and y1 are exclusive: 2 to 5 paints three columns, and equal bounds paint nothing.
void SpriteCanvas::rect(int frame, int x0, int y0, int x1, int y1, uint8_t c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            put(frame, x, y, c);
}

void SpriteCanvas::outline(int frame, int x0, int y0, int x1, int y1, uint8_t c) {
    rect(frame, x0, y0, x1, y0 + 1, c);
    rect(frame, x0, y1 - 1, x1, y1, c);
    rect(frame, x0, y0, x0 + 1, y1, c);
    rect(frame, x1 - 1, y0, x1, y1, c);
}

void SpriteCanvas::disc(int frame, double cx, double cy, double r, uint8_t c) {
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r) + 1; ++x)
            if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r)
                put(frame, x, y, c);
}

void SpriteCanvas::line(int frame, double x0, double y0, double x1, double y1, double r,
                        uint8_t c) {
    // Two steps per pixel of length leave no gaps between discs; at least one keeps a zero-length
    // line from dividing by zero.
    const int steps = std::max(1, static_cast<int>(std::hypot(x1 - x0, y1 - y0) * 2));
    for (int i = 0; i <= steps; ++i) {
        const double f = i / static_cast<double>(steps);
        disc(frame, x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, r, c);
    }
}

int write_sprite(const fs::path& root, const std::string& gamePath, const SprImage& image) {
    const fs::path path = prepared(root, gamePath);
    return reported(spr_write(path.c_str(), image, SPRITE_RUNS_BY_FRAME), path);
}

// The returned index is what tri_uv takes for its corners, so vertices must keep their order.
int TexelMesh::vertex(int32_t x, int32_t y, int32_t z) {
    vertices.push_back({x, y, z});
    return static_cast<int>(vertices.size()) - 1;
}

void TexelMesh::tri_uv(int a, int b, int c, const int32_t uv[3][2], int8_t slot) {
    obj_face face = obj_face_make(a, b, c, slot);
    for (int i = 0; i < 3; ++i) {
        face.uv[i][0] = obj_texcoord(uv[i][0]);
        face.uv[i][1] = obj_texcoord(uv[i][1]);
    }
    face.flags = OBJ_FACE_TWO_SIDED;
    faces.push_back(face);
}

double soft_noise(double x, double y, uint32_t seed) {
    const double fx = std::floor(x), fy = std::floor(y);
    // The shift keeps lattice coordinates down to -4096 from going negative.
    const auto ix = static_cast<uint32_t>(static_cast<int32_t>(fx) + 4096),
               iy = static_cast<uint32_t>(static_cast<int32_t>(fy) + 4096);
    auto at = [&](uint32_t dx, uint32_t dy) {
        // Dividing by 1023 lets the largest remainder reach exactly 1.
        return (content_hash(ix + dx, iy + dy, seed) % 1024) / 1023.0;
    };
    const double tx = x - fx, ty = y - fy;
    // The weights flatten out at 0 and 1, so neighbouring cells meet without a crease; 0.25
    // becomes 0.15625.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
    const double bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
    return top + (bottom - top) * sy;
}
