#pragma once
// The 2D primitives of menus, the HUD and the maps (lines, rectangles and
// triangles in RGB565 or real colours, drawn as pre-transformed vertices in
// pixels of the back buffer), the batch of pre-transformed triangles that the
// 3D views gather 20 at a time, and the draws of indexed render buffers.
// Main thread only.

#include <cstdint>

// The pre-transformed vertex of every 2D primitive (32 bytes).
struct BatchVertex {
    float x, y; // pixels of the back buffer
    float z;
    float rhw;         // always 0.1
    uint32_t diffuse;  // ARGB
    uint32_t specular; // ARGB
    float u, v;
};
static_assert(sizeof(BatchVertex) == 32);
// Position with reciprocal w, diffuse, specular, one texture pair.
constexpr uint32_t BATCH_VERTEX_FVF = 0x004 | 0x040 | 0x080 | 0x100;

// A colour of four reals 0..1.
struct RealColour {
    float r, g, b, a;
};

struct Point2D {
    int32_t x, y;
};
struct TexCoord {
    float u, v;
};

// The triangle batch: 60 vertices (20 triangles).
constexpr int POLY_BATCH_VERTICES = 60;
extern BatchVertex g_polyBatch[POLY_BATCH_VERTICES];
extern int32_t g_polyBatchCount;

// RGB565 words to real colours and back.
// Red / 31, green / 63, blue / 31, alpha 1.0 (draw_line_rgb565).
RealColour rgb565_to_colour_exact(uint16_t colour565);
// (red AND 0xF8) / 255, (green AND 0xFC) / 255, (blue << 3) / 255 from the
// word's bits 8-15, 3-10 and 0-4 (fills).
RealColour rgb565_to_colour(uint16_t colour565, float alpha);
// Red AND 0xF8 to bits 11-15, green AND 0xFC to bits 5-10, blue >> 3.
uint16_t colour_to_rgb565(const RealColour& colour);
// ARGB of a real colour, each channel x 255 truncated.
uint32_t colour_to_argb(const RealColour& colour);

// A line between fractions (0..1) of the back-buffer size; lighting and the
// texture are switched off first. Drawn only inside the scene.
void draw_line_primitive(const RealColour& colour, float x0, float y0, float x1, float y1);
// A line between pixels. With asRectangle a vertical line becomes a 2-pixel
// wide rectangle at half the alpha, a horizontal one a 2-pixel high
// rectangle at the alpha.
void draw_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const RealColour& colour,
               bool asRectangle);
void draw_line_rgb565(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour565,
                      bool asRectangle = false);
// Four rectangle lines round (x0, y0)-(x1, y1).
void draw_rect_outline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour565);
// The outline without its corner pixels, in RGB565 0x3186.
void draw_grey_frame(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// A box of horizontal lines, rows y0..y1; the rows y0 and y1 - 1 one pixel
// shorter at each end.
void draw_scan_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour565);
// One triangle, issued at once.
void draw_triangle_2d(const Point2D points[3], const TexCoord uv[3], const RealColour& colour,
                      float depth);
// A list of triangles without texture, each vertex with its own colour
// (pre-transformed, in pixels); count is a multiple of 3.
void draw_shaded_triangles_2d(const BatchVertex* vertices, int32_t count);
// A filled triangle without texture at depth 1.0.
void fill_triangle_2d(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      uint16_t colour565);
// Fills the pixels x0..x1, y0..y1 without texture.
void fill_rect_2d(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour565, float depth,
                  float alpha);

// Appends a triangle to the batch: 0 stored, 1 stored and the batch is now
// full, 2 not stored (full already).
int add_poly_3d(const Point2D points[3], const TexCoord uv[3], const RealColour& colour);
// Draws and empties the batch.
void flush_poly_3d();

// Primitive types of draw_indexed_buffers.
constexpr int32_t BUFFER_LINE_LIST = 1;
constexpr int32_t BUFFER_TRIANGLE_STRIP = 2;
// Any other value: a triangle list.

// Draws a vertex record's vertex buffer with an index record's indices,
// `indexCount` of them from `firstIndex` on.
void draw_indexed_buffers(int32_t vertexHandle, int32_t indexHandle, int32_t indexCount,
                          int32_t primitiveType, int32_t firstIndex = 0);
// Expands an indexed 2D mesh (vertex kind 2, index kind 4) into a triangle
// list at an offset, in a colour, at a depth, with the texture's alpha
// times the vertex alpha.
void draw_buffer_mesh_2d(int32_t vertexHandle, int32_t indexHandle, int32_t count, float xOffset,
                         float yOffset, const RealColour& colour, float depth);
