#pragma once
// What the content generators share: pi, a hash noise, game paths, the
// writers of object files, 8-bit pictures and sprites (making their folders
// and naming a file they cannot write), and a mesh of whole-texel faces.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "render/obj_file_writer.h"
#include "render/sprite_writer.h"

class pcx;
struct SprImage;

constexpr double kPi = 3.14159265358979323846;

// A deterministic 32-bit hash of a lattice point and a seed.
uint32_t content_hash(uint32_t x, uint32_t y, uint32_t seed);

// Smooth value noise 0..1 on a lattice of one unit (soft patches, shavings,
// mottling).
double soft_noise(double x, double y, uint32_t seed);

struct Rgb {
    int r, g, b;
};

// Palette entry index of an 8-bit picture (channels 0..255).
void set_palette_entry(pcx& image, int index, Rgb c);

// The file-system path of a game path (backslashes become folder separators).
std::filesystem::path game_file(const std::filesystem::path& root, const std::string& gamePath);

// Each writes the file at the game path under root; 0, or -1.
int write_object_file(const std::filesystem::path& root, const std::string& gamePath,
                      const ObjFileContent& content);
int write_picture(const std::filesystem::path& root, const std::string& gamePath, const pcx& image);
int write_sprite(const std::filesystem::path& root, const std::string& gamePath,
                 const SprImage& image);

// An 8-bit sprite of the given frames, every pixel the transparent index,
// with the first count palette entries taken from colours.
SprImage blank_sprite(int width, int height, int frames, uint8_t transparent, const Rgb* colours,
                      int count);

// Painting on an 8-bit sprite image, frames stacked: pixels outside the
// frame are skipped; discs and lines are drawn by pixel centres.
struct SpriteCanvas {
    explicit SpriteCanvas(SprImage blank);
    void put(int frame, int x, int y, uint8_t c);
    void rect(int frame, int x0, int y0, int x1, int y1, uint8_t c);
    void outline(int frame, int x0, int y0, int x1, int y1, uint8_t c);
    void disc(int frame, double cx, double cy, double r, uint8_t c);
    // A round-ended stroke of radius r.
    void line(int frame, double x0, double y0, double x1, double y1, double r, uint8_t c);
    SprImage image;
};

// An object file built from integer vertices and triangles textured in whole
// texels, every face drawn two-sided.
struct TexelMesh : ObjFileContent {
    int vertex(int32_t x, int32_t y, int32_t z);
    // A triangle with texel coordinates per corner from the given slot.
    void tri_uv(int a, int b, int c, const int32_t uv[3][2], int8_t slot = 0);
};
