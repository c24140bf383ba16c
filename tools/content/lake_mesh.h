#pragma once
// Small mesh builder for the lake's object files and the colour atlas they
// share. Coordinates are lake units in model space: y grows downwards, so a
// point above the ground has a negative y; x and z span the ground plane.
//
// Every face of a built mesh is textured from one cell of the atlas picture
// "gfx\txt/obj/lake_obj.pcx" (8 x 8 cells of 32 x 32 texels, see AtlasCell)
// and drawn two-sided, so winding never hides a face.

#include <cstdint>

#include "content_common.h"

constexpr const char* kLakeAtlasName = "gfx\\txt/obj/lake_obj.pcx";
constexpr int kAtlasCellSize = 32;
constexpr int kAtlasCells = 8; // per row

// Atlas cells, row by row. Each cell owns the palette indices 4 * cell to
// 4 * cell + 3 (four shades); cell 63 is never used, so index 254 (the
// transparent index) never appears in the atlas.
enum AtlasCell : int {
    CELL_BARK_PINE,
    CELL_BARK_BIRCH,
    CELL_BARK_DARK,
    CELL_NEEDLES,
    CELL_NEEDLES_SNOW,
    CELL_TWIGS,
    CELL_TWIGS_SNOW,
    CELL_OAK_LEAVES,
    CELL_SNOW,
    CELL_WOOD_RED,
    CELL_WOOD_GREY,
    CELL_WOOD_BROWN,
    CELL_ROOF_DARK,
    CELL_ROOF_SNOW,
    CELL_WINDOW_DARK,
    CELL_WINDOW_LIT,
    CELL_DOOR,
    CELL_STONE,
    CELL_ROCK_DARK,
    CELL_METAL,
    CELL_RUST,
    CELL_CAR_BLUE,
    CELL_TYRE,
    CELL_GLASS,
    CELL_RED,
    CELL_WHITE,
    CELL_YELLOW,
    CELL_ORANGE,
    CELL_FLAME,
    CELL_ASH,
    CELL_CANVAS_GREEN,
    CELL_CANVAS_ORANGE,
    CELL_REED,
    CELL_HOLE_WATER,
    CELL_SLUSH,
    CELL_CHIPS,
    CELL_BLOOD,
    CELL_BLUE_MARK,
    CELL_GREEN,
    CELL_MUD_WATER,
    CELL_BLACK,
    CELL_STRIPES,
    CELL_FOOTPRINT,
    CELL_LAMP,
    CELL_SPRUCE,
    CELL_SPRUCE_SNOW,
    CELL_BIRCH_CROWN,
    CELL_BIRCH_CROWN_SNOW,
    CELL_WET_SPOIL,
    CELL_COUNT
};
static_assert(CELL_COUNT < 63, "cell 63 holds the transparent index");

// Which part of a cell a triangle corner takes: the cell's corners (0 top
// left, 1 top right, 2 bottom right, 3 bottom left) or its centre (4).
enum CellCorner : int { CC_TL, CC_TR, CC_BR, CC_BL, CC_MID };

struct LakeMesh : TexelMesh {
    LakeMesh() { textures = {kLakeAtlasName}; }

    // A triangle coloured by one cell, its corners at the given cell spots.
    void tri(int a, int b, int c, int cell, CellCorner ca = CC_TL, CellCorner cb = CC_TR,
             CellCorner cc = CC_BR);
    // Two triangles a-b-c, a-c-d spanning the whole cell.
    void quad(int a, int b, int c, int d, int cell);

    // An axis-aligned box standing on y0 (its bottom), h high.
    void box(int32_t cx, int32_t y0, int32_t cz, int32_t w, int32_t h, int32_t d, int sideCell,
             int topCell);
    // A frustum around the y axis at (cx, cz): radius rb at y0, rt at y0 - h
    // (rt 0 makes a cone); caps drawn when capCell >= 0.
    void frustum(int32_t cx, int32_t y0, int32_t cz, int32_t rb, int32_t rt, int32_t h,
                 int segments, int sideCell, int capCell = -1, double turn = 0.0);
    // A gable roof over a w x d rectangle at height y0 (eaves), ridge along z.
    void gable(int32_t cx, int32_t y0, int32_t cz, int32_t w, int32_t d, int32_t rise, int roofCell,
               int endCell);
    // A flat disc at height y, its texture a radial map into the cell.
    void disc(int32_t cx, int32_t y, int32_t cz, int32_t rx, int32_t rz, int segments, int cell,
              double wobble = 0.0, uint32_t seed = 0);
    // A flat ring between two radii.
    void ring(int32_t cx, int32_t y, int32_t cz, int32_t r0, int32_t r1, int segments, int cell,
              double wobble = 0.0, uint32_t seed = 0);

    // Footprint triangles (triangle list 1: lists[0]) of an axis-aligned
    // rectangle on the ground.
    void footprint_rect(int32_t x0, int32_t z0, int32_t x1, int32_t z1);
};

// Texel corners of a cell (inset by two texels so filtering stays inside).
void atlas_cell_uv(int cell, CellCorner corner, int32_t out[2]);

// A deterministic hash noise in 0..1.
double lake_noise(uint32_t x, uint32_t y, uint32_t seed);
