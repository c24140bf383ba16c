/*
 * Turns lines, rectangles, triangles and indexed 2D meshes into pre-transformed vertices and hands
 * them to the Direct3D device. The line and frame helpers end in either draw_line_primitive or
 * fill_rect_2d, while add_poly_3d only stores triangles until flush_poly_3d draws them. The device
 * states used here are mirrored in the caches of render_state.cpp, so a draw that changes a cached
 * state must leave cache and device in agreement. Some draws use whatever texture is bound, which
 * makes the order of texture changes and draws matter.
 */
#include "render/primitives_2d.h"

#include <vector>

#include "core/debug_log.h"
#include "core/program_state.h"
#include "platform/d3d/d3d.h"
#include "render/display_device.h"
#include "render/render_buffer.h"
#include "render/render_handles.h"
#include "render/render_state.h"

using namespace platform;

// The first g_polyBatchCount entries wait to be drawn; what lies behind them is left over from
// earlier batches.
BatchVertex g_polyBatch[POLY_BATCH_VERTICES];
// Grows by three for each stored triangle and falls back to 0 in flush_poly_3d, so it stays a
// multiple of 3.
int32_t g_polyBatchCount = 0;

namespace {

// The same value at each vertex makes texture coordinates run linearly across the screen, without
// perspective.
constexpr float BATCH_RHW = 0.1f;

// Truncates instead of rounding: 0.5 gives 127.5 and so 127. The negated comparison also sends NaN
// to 0, which a plain "scaled <= 0" test would let through to the cast, where the result is
// undefined.
uint32_t channel_byte(float value) {
    float scaled = value * 255.0f;
    if (!(scaled > 0.0f)) return 0;
    if (scaled >= 255.0f) return 255;
    return static_cast<uint32_t>(scaled);
}

// Puts one colour in both the diffuse and the specular word, unlike draw_line_primitive, whose
// specular word is fixed.
BatchVertex batch_vertex(float x, float y, float z, uint32_t colour, float u, float v) {
    return BatchVertex{x, y, z, BATCH_RHW, colour, colour, u, v};
}

} // namespace

// Dividing by the largest value of each field makes a full field exactly 1.0, so 0xFFFF becomes
// pure white. colour_to_rgb565 turns the result back into the same word.
RealColour rgb565_to_colour_exact(uint16_t colour565) {
    return RealColour{static_cast<float>((colour565 >> 11) & 0x1F) / 31.0f,
                      static_cast<float>((colour565 >> 5) & 0x3F) / 63.0f,
                      static_cast<float>(colour565 & 0x1F) / 31.0f, 1.0f};
}

// The low bits of each channel stay 0, so a full field does not reach 1.0: 0xFFFF gives about
// 0.973, 0.988 and 0.973. A white fill is therefore slightly darker than a white line made with
// rgb565_to_colour_exact.
RealColour rgb565_to_colour(uint16_t colour565, float alpha) {
    return RealColour{static_cast<float>((colour565 >> 8) & 0xF8) / 255.0f,
                      static_cast<float>((colour565 >> 3) & 0xFC) / 255.0f,
                      static_cast<float>((colour565 << 3) & 0xF8) / 255.0f, alpha};
}

// The masks clear the low bits before the shifts, otherwise they would spill into the neighbouring
// field. Alpha is dropped. Example: 0.5 in each channel gives 127, which packs to 0x7BEF.
uint16_t colour_to_rgb565(const RealColour& colour) {
    uint32_t r = channel_byte(colour.r), g = channel_byte(colour.g), b = channel_byte(colour.b);
    return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}

// Example: red 1.0, green 0.5, blue 0 and alpha 1.0 give 0xFFFF7F00.
uint32_t colour_to_argb(const RealColour& colour) {
    return (channel_byte(colour.a) << 24) | (channel_byte(colour.r) << 16) |
           (channel_byte(colour.g) << 8) | channel_byte(colour.b);
}

void draw_line_primitive(const RealColour& colour, float x0, float y0, float x1, float y1) {
    if (!g_d3dDevice) return;
    // The device is set directly here, so the cache has to follow by hand; with a stale 1 in it, a
    // later set_render_switch to 1 would be skipped and lighting would stay off. An unknown entry
    // (-1) also counts as not off.
    if (g_renderSwitch[RENDER_SWITCH_LIGHTING] != 0) {
        g_d3dDevice->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
        g_renderSwitch[RENDER_SWITCH_LIGHTING] = 0;
    }
    // A texture left bound could show through in the line.
    set_texture_cached(nullptr);
    // The colour's alpha is not used: lines are opaque.
    uint32_t diffuse = 0xFF000000u | (channel_byte(colour.r) << 16) |
                       (channel_byte(colour.g) << 8) | channel_byte(colour.b);
    // Fractions times the back-buffer size give pixels: 0.5 on a width of 640 becomes 320.
    BatchVertex line[2] = {
        {x0 * g_backBufferWidth, y0 * g_backBufferHeight, 0.5f, BATCH_RHW, diffuse, 0x000000FF,
         0.5f, 0.5f},
        {x1 * g_backBufferWidth, y1 * g_backBufferHeight, 0.5f, BATCH_RHW, diffuse, 0x000000FF,
         0.5f, 0.5f},
    };
    // Outside the scene only the draw is skipped; the lighting and texture changes above have
    // already been made.
    if (g_inScene) g_d3dDevice->DrawPrimitive(D3DPT_LINELIST, BATCH_VERTEX_FVF, line, 2, 0);
}

void draw_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const RealColour& colour,
               bool asRectangle) {
    // fill_rect_2d includes its last column, so x0 to x0 + 1 is two columns: a line at x = 10
    // fills columns 10 and 11.
    if (asRectangle && x0 == x1) {
        fill_rect_2d(x0, y0, x0 + 1, y1, colour_to_rgb565(colour), 0.0f, colour.a * 0.5f);
        return;
    }
    // Reached only when x0 and x1 differ. A single point counts as vertical above and gets half
    // the alpha.
    if (asRectangle && y0 == y1) {
        fill_rect_2d(x0, y0, x1, y0 + 1, colour_to_rgb565(colour), 0.0f, colour.a);
        return;
    }
    // Guards the divisions below while the back buffer has no size.
    if (g_backBufferWidth <= 0.0f || g_backBufferHeight <= 0.0f) return;
    // The half pixel aims at the middle of the pixel step, and draw_line_primitive multiplies the
    // size back in: x0 = 10 on a width of 640 passes 10.5 / 640 and arrives as 10.5.
    draw_line_primitive(colour, (static_cast<float>(x0) + 0.5f) / g_backBufferWidth,
                        (static_cast<float>(y0) + 0.5f) / g_backBufferHeight,
                        (static_cast<float>(x1) + 0.5f) / g_backBufferWidth,
                        (static_cast<float>(y1) + 0.5f) / g_backBufferHeight);
}

void draw_line_rgb565(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour565,
                      bool asRectangle) {
    draw_line(x0, y0, x1, y1, rgb565_to_colour_exact(colour565), asRectangle);
}

void draw_rect_outline(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour565) {
    draw_line_rgb565(x0, y0, x1, y0, colour565, true);
    draw_line_rgb565(x1, y0, x1, y1, colour565, true);
    draw_line_rgb565(x1, y1, x0, y1, colour565, true);
    draw_line_rgb565(x0, y1, x0, y0, colour565, true);
}

// Each side stops one pixel short at both ends, which leaves the corners open. The sides are two
// pixels thick towards larger coordinates: for (10, 10)-(20, 20) the top covers columns 11 to 19
// of rows 10 and 11, and the right side covers columns 20 and 21.
void draw_grey_frame(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    // The fields are 6, 12 and 6, about 0.19 of full brightness in each channel.
    constexpr uint16_t GREY = 0x3186;
    draw_line_rgb565(x0 + 1, y0, x1 - 1, y0, GREY, true);
    draw_line_rgb565(x1, y0 + 1, x1, y1 - 1, GREY, true);
    draw_line_rgb565(x0 + 1, y1, x1 - 1, y1, GREY, true);
    draw_line_rgb565(x0, y0 + 1, x0, y1 - 1, GREY, true);
}

void draw_scan_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour565) {
    RealColour colour = rgb565_to_colour_exact(colour565);
    // Issues one draw per row, so the cost grows with the height. Nothing is drawn when y1 is less
    // than y0.
    for (int32_t y = y0; y <= y1; ++y) {
        if (y == y0 || y == y1 - 1)
            draw_line(x0 + 1, y, x1 - 1, y, colour, false);
        else
            draw_line_rgb565(x0, y, x1, y, colour565, false);
    }
}

// Neither binds nor clears a texture: the caller must set the wanted one first. Positions are
// back-buffer pixels, and the colour applies to all three corners.
void draw_triangle_2d(const Point2D points[3], const TexCoord uv[3], const RealColour& colour,
                      float depth) {
    if (!g_d3dDevice) return;
    uint32_t argb = colour_to_argb(colour);
    BatchVertex triangle[3];
    for (int i = 0; i < 3; ++i)
        triangle[i] = batch_vertex(static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                                   depth, argb, uv[i].u, uv[i].v);
    g_d3dDevice->DrawPrimitive(D3DPT_TRIANGLELIST, BATCH_VERTEX_FVF, triangle, 3, 0);
}

void draw_shaded_triangles_2d(const BatchVertex* vertices, int32_t count) {
    if (!g_d3dDevice || !vertices || count < 3) return;
    set_texture_cached(nullptr);
    // A trailing partial triangle is cut off: a count of 7 draws 6 vertices.
    if (FAILED(g_d3dDevice->DrawPrimitive(D3DPT_TRIANGLELIST, BATCH_VERTEX_FVF, vertices,
                                          static_cast<uint32_t>(count - count % 3), 0)))
        debug_log_line("Draw primitive error in draw_shaded_triangles_2d.");
}

void fill_triangle_2d(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      uint16_t colour565) {
    // Must come before draw_triangle_2d, which draws with the bound texture. Without one the zero
    // coordinates below have no effect.
    set_texture_cached(nullptr);
    const Point2D points[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
    const TexCoord uv[3] = {};
    draw_triangle_2d(points, uv, rgb565_to_colour(colour565, 1.0f), 1.0f);
}

void fill_rect_2d(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour565, float depth,
                  float alpha) {
    if (!g_d3dDevice) return;
    set_texture_cached(nullptr);
    uint32_t argb = colour_to_argb(rgb565_to_colour(colour565, alpha));
    // Pixel centres lie on whole coordinates: the quad to (x1 + 1, y1 + 1)
    // covers the pixels x0..x1 and y0..y1.
    float left = static_cast<float>(x0), top = static_cast<float>(y0);
    // Both ends are included, so x0 = x1 = 5 gives a quad from 5 to 6, one pixel wide.
    float right = static_cast<float>(x1) + 1.0f, bottom = static_cast<float>(y1) + 1.0f;
    // Two triangles share the diagonal from top left to bottom right and wind in opposite
    // directions, so culling has to be off for both halves to appear.
    BatchVertex quad[6] = {
        batch_vertex(left, top, depth, argb, 0.0f, 0.0f),
        batch_vertex(left, bottom, depth, argb, 0.0f, 0.0f),
        batch_vertex(right, bottom, depth, argb, 0.0f, 0.0f),
        batch_vertex(left, top, depth, argb, 0.0f, 0.0f),
        batch_vertex(right, top, depth, argb, 0.0f, 0.0f),
        batch_vertex(right, bottom, depth, argb, 0.0f, 0.0f),
    };
    g_d3dDevice->DrawPrimitive(D3DPT_TRIANGLELIST, BATCH_VERTEX_FVF, quad, 6, 0);
}

int add_poly_3d(const Point2D points[3], const TexCoord uv[3], const RealColour& colour) {
    // Checked before anything is written, so a triangle is never stored in part. With 57 vertices
    // waiting the next one fits and the answer is 1; the call after that answers 2, and the caller
    // must flush and add that triangle again.
    if (g_polyBatchCount + 3 > POLY_BATCH_VERTICES) return 2;
    uint32_t argb = colour_to_argb(colour);
    for (int i = 0; i < 3; ++i)
        g_polyBatch[g_polyBatchCount++] =
            batch_vertex(static_cast<float>(points[i].x), static_cast<float>(points[i].y), 0.001f,
                         argb, uv[i].u, uv[i].v);
    return g_polyBatchCount == POLY_BATCH_VERTICES ? 1 : 0;
}

// Draws with the texture and states in force at this moment, not those at the time of add_poly_3d.
// Flush before changing them for other triangles.
void flush_poly_3d() {
    if (g_polyBatchCount > 0 && g_d3dDevice &&
        FAILED(g_d3dDevice->DrawPrimitive(D3DPT_TRIANGLELIST, BATCH_VERTEX_FVF, g_polyBatch,
                                          static_cast<uint32_t>(g_polyBatchCount), 0)))
        debug_log_line("Draw primitive error in flush_poly_3d.");
    // Emptied even after a failed draw or without a device, otherwise a full batch would refuse
    // new triangles for good.
    g_polyBatchCount = 0;
}

void draw_indexed_buffers(int32_t vertexHandle, int32_t indexHandle, int32_t indexCount,
                          int32_t primitiveType, int32_t firstIndex) {
    if (!g_d3dDevice) return;
    render_buffer* vertices = render_handle_lookup(vertexHandle);
    render_buffer* indices = render_handle_lookup(indexHandle);
    // Only records of kind 0 are given a vertex buffer, by create_vertex_buffer, so 2D mesh
    // records end here.
    if (!vertices || !indices || !vertices->vertexBuffer || !indices->data) return;
    if (indices->kind != RENDER_BUFFER_INDICES) return;
    // Never read past the index record's system copy.
    if (firstIndex < 0 || firstIndex >= indices->count) return;
    // Subtracting avoids the overflow that firstIndex + indexCount could have. With 300 indices, a
    // start at 250 and 100 wanted, 50 are drawn.
    if (indexCount > indices->count - firstIndex) indexCount = indices->count - firstIndex;
    if (indexCount <= 0) return;
    uint32_t type = primitiveType == BUFFER_LINE_LIST        ? D3DPT_LINELIST
                    : primitiveType == BUFFER_TRIANGLE_STRIP ? D3DPT_TRIANGLESTRIP
                                                             : D3DPT_TRIANGLELIST;
    // Vertices come from the vertex buffer, but the indices are read from the record's system
    // copy, so that copy must stay filled.
    g_d3dDevice->DrawIndexedPrimitiveVB(
        type, vertices->vertexBuffer, 0, static_cast<uint32_t>(vertices->count),
        reinterpret_cast<const uint16_t*>(indices->data) + firstIndex,
        static_cast<uint32_t>(indexCount), 0);
}

void draw_buffer_mesh_2d(int32_t vertexHandle, int32_t indexHandle, int32_t count, float xOffset,
                         float yOffset, const RealColour& colour, float depth) {
    if (!g_d3dDevice) return;
    render_buffer* vertexRecord = render_handle_lookup(vertexHandle);
    render_buffer* indexRecord = render_handle_lookup(indexHandle);
    if (!vertexRecord || !indexRecord || !vertexRecord->data || !indexRecord->data) return;
    if ((vertexRecord->kind != RENDER_BUFFER_MESH_2D &&
         vertexRecord->kind != RENDER_BUFFER_MESH_2D_2) ||
        indexRecord->kind != RENDER_BUFFER_INDICES)
        return;
    if (count > indexRecord->count) count = indexRecord->count;
    if (count <= 0) return;

    // The store is plain bytes; the kind checks above are what make these two casts fit.
    const auto* source = reinterpret_cast<const MeshVertex2D*>(vertexRecord->data);
    const auto* index = reinterpret_cast<const uint16_t*>(indexRecord->data);
    // Kept between calls so that its memory is reused. This makes the function unfit for calls
    // from several threads.
    static std::vector<BatchVertex> expanded;
    expanded.resize(static_cast<size_t>(count));
    uint32_t rgb =
        (channel_byte(colour.r) << 16) | (channel_byte(colour.g) << 8) | channel_byte(colour.b);
    // Each index becomes a vertex of its own: 0, 1, 2, 2, 1, 3 turn into six vertices, with the
    // shared ones copied.
    for (int32_t i = 0; i < count; ++i) {
        // An index past the vertices is a damaged mesh: draw nothing of it.
        if (index[i] >= vertexRecord->count) return;
        const MeshVertex2D& v = source[index[i]];
        // Example: a vertex factor of 0.5 and a colour alpha of 0.5 give 0.25, stored as 63.
        uint32_t argb = (channel_byte(v.alphaFactor * colour.a) << 24) | rgb;
        expanded[static_cast<size_t>(i)] =
            batch_vertex(v.x + xOffset, v.y + yOffset, v.zFactor * depth, argb, v.u, v.v);
    }

    // States change only after the whole mesh has passed the index check, so the early returns
    // have nothing to restore.
    Direct3DDevice* d = g_d3dDevice;
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, 1);
    // The blending stays on: the cache says so, so that a later switch-off
    // is not skipped.
    g_renderSwitch[RENDER_SWITCH_ALPHA_BLEND] = 1;
    d->DrawPrimitive(D3DPT_TRIANGLELIST, BATCH_VERTEX_FVF, expanded.data(),
                     static_cast<uint32_t>(count), 0);
    // Puts back what set_render_switch sets for the vertex-alpha switch, so its cache entry stays
    // true without being written. An unknown entry is treated as off.
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1,
                            g_renderSwitch[RENDER_SWITCH_VERTEX_ALPHA] == 1 ? D3DTA_DIFFUSE
                                                                            : D3DTA_TEXTURE);
}
