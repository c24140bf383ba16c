// Scaled text: each text becomes a mesh of textured quads on at most two
// glyph sheets, cached by its bytes and dropped by the sweep when it was not
// drawn since the previous sweep.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/debug_log.h"
#include "render/display_device.h"
#include "render/font.h"
#include "render/primitives_2d.h"
#include "render/render_buffer.h"
#include "render/render_handles.h"
#include "render/render_state.h"
#include "render/sprite.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

namespace {

// 16-bit indices address at most 65536 vertices, four a glyph.
constexpr int32_t MAX_GLYPHS_PER_PART = 65536 / 4;

// fills runs parallel to parts, one record for the part at the same index. The first pass raises
// glyphs, the second raises quads.
struct PartFill {
    int32_t sheetIndex = 0;
    int32_t glyphs = 0; // quads sized for
    int32_t quads = 0;  // quads written
};

// Setting the handles to -1 makes a second release harmless, and an indexCount of 0 makes
// draw_text_mesh pass the part over. Copies of the part made earlier still hold the old handles.
void release_part(TextMeshPart& part) {
    if (part.indexHandle != -1) release_render_buffer(part.indexHandle);
    if (part.vertexHandle != -1) release_render_buffer(part.vertexHandle);
    part.indexHandle = part.vertexHandle = -1;
    part.indexCount = 0;
}

void release_entry(TextMeshEntry& entry) {
    for (TextMeshPart& part : entry.parts)
        release_part(part);
    entry.parts.clear();
}

// The sizes are compared first, so memcmp stays within both texts. The bytes alone are the key: a
// change of mapSelector, letterSpacing or the offsets reaches a cached text only after
// clear_text_cache.
bool same_text(const TextMeshEntry& entry, const char* text, size_t length) {
    return entry.text.size() == length && std::memcmp(entry.text.data(), text, length) == 0;
}

// The texture's side wins when it is known, since texture coordinates are fractions of it;
// otherwise the picture's side serves. The minimum of 1 keeps the later divisions from dividing by
// zero.
float sheet_side(int32_t textureSide, int32_t pictureSide) {
    return static_cast<float>(std::max(textureSide > 0 ? textureSide : pictureSide, 1));
}

} // namespace

// Works in two passes, because the buffers must be sized before they can be filled. Both passes
// have to accept the same glyphs, or the sizes would not match the quads. Without cache the
// handles go to out alone, and their release is up to the receiver.
void font::build_text_mesh(const char* text, const int32_t* positions, bool cache,
                           std::vector<TextMeshPart>* out) {
    if (!text || !glyphSprite) return;
    const sprite& glyphs = *glyphSprite;
    const size_t length = std::strlen(text);

    // First pass: which sheets the visible glyphs are on, and how many.
    std::vector<TextMeshPart> parts;
    std::vector<PartFill> fills;
    auto part_of_sheet = [&](int32_t sheetIndex) -> int {
        for (size_t i = 0; i < fills.size(); ++i)
            if (fills[i].sheetIndex == sheetIndex) return static_cast<int>(i);
        return -1;
    };
    // Blanks and line breaks need no quad. A text of nothing else ends up with no parts but can
    // still be cached, which saves building it again.
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        if (byte == '\n' || byte == ' ') continue;
        const int32_t glyph = glyph_of(byte);
        if (!is_frame(glyph)) continue;
        TextureWrapper* sheet = nullptr;
        const int32_t sheetIndex = glyphs.frame_info(glyph, &sheet);
        // Only sheets 0 and 1 are taken, so a text has at most two parts.
        if (sheetIndex != 0 && sheetIndex != 1) continue;
        int p = part_of_sheet(sheetIndex);
        if (p < 0) {
            TextMeshPart part;
            part.sheet = sheet;
            // Both vectors grow at the front together, which keeps their indices matched. If the
            // first glyph is on sheet 0 and a later one on sheet 1, the part of sheet 1 is drawn
            // first.
            parts.insert(parts.begin(), part);
            fills.insert(fills.begin(), PartFill{sheetIndex, 0, 0});
            p = 0;
        }
        // Glyphs beyond 16384 on one sheet get no room here; the second pass finds the buffers
        // full, logs it and leaves them out.
        fills[static_cast<size_t>(p)].glyphs =
            std::min(fills[static_cast<size_t>(p)].glyphs + 1, MAX_GLYPHS_PER_PART);
    }

    // Each part has at least one glyph by now, so no buffer is empty. Ten glyphs take 40 vertices
    // and 60 indices.
    for (size_t p = 0; p < parts.size(); ++p) {
        std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
        const int32_t n = fills[p].glyphs;
        parts[p].vertexHandle = handle_table_alloc(new render_buffer(RENDER_BUFFER_MESH_2D, n * 4));
        parts[p].indexHandle = handle_table_alloc(new render_buffer(RENDER_BUFFER_INDICES, n * 6));
        parts[p].indexCount = n * 6;
    }

    // Second pass: the quads.
    const int32_t lineAdvance =
        topOffset + extraHeight +
        static_cast<int32_t>(static_cast<float>(glyphs.height) * glyphs.scaleY + 0.5f);
    // column and lineY are in unscaled units, while spacingSum is added after scaling, as in
    // text_height. At scale 2 with lineAdvance 16 and lineSpacing 3, the third line starts 2 * 32
    // + 6 = 70 below the base.
    int32_t column = 0, lineY = 0, spacingSum = 0;
    float baseX = 0.0f, baseY = 0.0f;
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        // The records are indexed by byte, so positions must also cover blanks and line breaks:
        // three values for each byte of the text.
        if (positions) {
            const int32_t* record = positions + i * 3;
            baseX = static_cast<float>(record[1]);
            baseY = static_cast<float>(record[2]);
            if ((record[0] & 0xFF) == 0) column = 0;
        }
        if (byte == '\n') {
            column = 0;
            lineY += lineAdvance;
            spacingSum += lineSpacing;
            continue;
        }
        // A byte without a glyph gets no quad but moves the column on by the width of a space, as
        // in draw_glyphs.
        const int32_t ownGlyph = glyph_of(byte);
        const int32_t glyph = ownGlyph != FONT_NO_GLYPH ? ownGlyph : glyph_of(' ');
        const int32_t fw = frame_width(glyph);
        TextureWrapper* sheet = nullptr;
        int32_t cellX = 0, cellY = 0, frameHeight = 0;
        const int32_t sheetIndex =
            byte != ' ' && ownGlyph != FONT_NO_GLYPH && is_frame(glyph)
                ? glyphs.frame_info(glyph, &sheet, &cellX, &cellY, nullptr, &frameHeight)
                : -1;
        const int p = sheetIndex == 0 || sheetIndex == 1 ? part_of_sheet(sheetIndex) : -1;
        if (p >= 0) {
            TextMeshPart& part = parts[static_cast<size_t>(p)];
            PartFill& fill = fills[static_cast<size_t>(p)];
            std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
            render_buffer* vertices = render_handle_lookup(part.vertexHandle);
            render_buffer* indices = render_handle_lookup(part.indexHandle);
            // Tests that the whole next quad fits. A part sized for one glyph has 6 indices, so a
            // second quad would need 12 and is refused. The column still advances below, which
            // keeps the later glyphs in place.
            if (!indices || fill.quads * 6 + 6 > indices->count) {
                debug_log_line("ERROR Font index buffer");
            } else if (!vertices || fill.quads * 4 + 4 > vertices->count) {
                debug_log_line("ERROR Font vertex buffer");
            } else {
                const float sw =
                    sheet_side(sheet ? sheet->textureWidth : 0, sheet ? sheet->width() : 0);
                const float sh =
                    sheet_side(sheet ? sheet->textureHeight : 0, sheet ? sheet->height() : 0);
                const auto index = static_cast<size_t>(glyph);
                const int32_t oy =
                    (index < glyphs.frameOffsets.size() ? glyphs.frameOffsets[index] : 0) +
                    topOffset;
                const float x0 = static_cast<float>(column) * scale + baseX;
                const float x1 = static_cast<float>(column + fw) * scale + baseX;
                const float y0 =
                    scale * static_cast<float>(oy + lineY) + baseY + static_cast<float>(spacingSum);
                const float y1 = scale * static_cast<float>(oy + frameHeight + lineY) + baseY +
                                 static_cast<float>(spacingSum);
                // With cellX 32, fw 16 and a sheet 256 wide, u runs from 0.125 to 0.1875.
                const float u0 = static_cast<float>(cellX) / sw;
                const float u1 = static_cast<float>(cellX + fw) / sw;
                const float v0 = static_cast<float>(cellY) / sh;
                const float v1 = static_cast<float>(cellY + frameHeight) / sh;
                auto* v = reinterpret_cast<MeshVertex2D*>(vertices->data) + fill.quads * 4;
                // The corners go top left, bottom left, bottom right, top right; the index order
                // below depends on this.
                v[0] = {x0, y0, u0, v0, 1.0f, 1.0f};
                v[1] = {x0, y1, u0, v1, 1.0f, 1.0f};
                v[2] = {x1, y1, u1, v1, 1.0f, 1.0f};
                v[3] = {x1, y0, u1, v0, 1.0f, 1.0f};
                auto* ix = reinterpret_cast<uint16_t*>(indices->data) + fill.quads * 6;
                // Quad 3 starts at vertex 12 and gets the indices 12, 13, 14 and 14, 15, 12. The
                // last quad a part can hold starts at 65532, so its highest index, 65535, still
                // fits 16 bits.
                const auto first = static_cast<uint16_t>(fill.quads * 4);
                const uint16_t order[6] = {0, 1, 2, 2, 3, 0};
                for (int k = 0; k < 6; ++k)
                    ix[k] = static_cast<uint16_t>(first + order[k]);
                ++fill.quads;
            }
        }
        column += fw + letterSpacing;
    }

    // This has to wait until the second pass has written the data. Index records take the same
    // call as vertex records.
    for (TextMeshPart& part : parts) {
        std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
        if (render_buffer* record = render_handle_lookup(part.vertexHandle))
            record->create_vertex_buffer();
        if (render_buffer* record = render_handle_lookup(part.indexHandle))
            record->create_vertex_buffer();
    }

    // The entry becomes the owner of the handles; the copies in out are only good until the entry
    // is swept or cleared. It starts as used, so the next sweep keeps it. After a failed
    // find_cached_mesh the cursor is 0, and the entry goes to the front.
    if (cache) {
        auto entry = std::make_unique<TextMeshEntry>();
        entry->text.assign(text, text + length);
        entry->length = static_cast<int32_t>(length);
        entry->parts = parts;
        entry->used = 1;
        meshCursor = std::min(meshCursor, meshCache.size());
        meshCache.insert(meshCache.begin() + static_cast<std::ptrdiff_t>(meshCursor),
                         std::move(entry));
    }
    if (out) out->insert(out->end(), parts.begin(), parts.end());
}

// Tries the entry at the cursor, then the one after it, then all of them. A hit leaves the cursor
// on its entry, so repeated draws of one text, such as shadow copies, match at the first try and
// the following text at the second.
bool font::find_cached_mesh(const char* text, std::vector<TextMeshPart>* out) {
    if (!text || meshCache.empty()) return false;
    const size_t length = std::strlen(text);
    auto hit = [&](size_t index) {
        TextMeshEntry& entry = *meshCache[index];
        if (!same_text(entry, text, length)) return false;
        if (out) out->insert(out->end(), entry.parts.begin(), entry.parts.end());
        entry.used = 1;
        meshCursor = index;
        return true;
    };
    // The usual case: the texts come in the order of the last frame.
    if (meshCursor < meshCache.size()) {
        if (hit(meshCursor)) return true;
        if (meshCursor + 1 < meshCache.size()) {
            ++meshCursor;
            if (hit(meshCursor)) return true;
        }
    }
    for (size_t i = 0; i < meshCache.size(); ++i)
        if (hit(i)) return true;
    meshCursor = 0;
    return false;
}

// The mesh is built around the origin, and x, y and the colour are given only at the draw, so one
// mesh serves the text at any place and in any colour.
void font::draw_text_mesh(const char* text, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b) {
    if (!text || !*text) return;
    std::vector<TextMeshPart> parts;
    if (!find_cached_mesh(text, &parts)) build_text_mesh(text, nullptr, true, &parts);
    for (const TextMeshPart& part : parts) {
        if (part.indexCount == 0) continue;
        RealColour c{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
        float z = 1.0f;
        if (depthTest) {
            set_render_switch(RENDER_SWITCH_Z_TEST, 1);
            z = depth;
        } else {
            set_render_switch(RENDER_SWITCH_Z_TEST, 0);
        }
        set_render_switch(RENDER_SWITCH_CULLING, 0);
        set_render_switch(RENDER_SWITCH_LINEAR_FILTER, 1);
        float sx = 1.0f, sy = 1.0f;
        get_screen_scale(&sx, &sy);
        if (sx != 1.0f || sy != 1.0f) {
            // Stretched text looks darker; lift it a little.
            c.r = std::min(c.r * 1.1f, 1.0f);
            // A channel of 0.8 becomes 0.88, while 0.95 stops at 1.0.
            c.g = std::min(c.g * 1.1f, 1.0f);
            c.b = std::min(c.b * 1.1f, 1.0f);
        }
        set_texture_cached(part.sheet);
        draw_buffer_mesh_2d(part.vertexHandle, part.indexHandle, part.indexCount,
                            static_cast<float>(x), static_cast<float>(y), c, z);
    }
}

// An entry drawn in this frame only loses its mark and goes at the next sweep unless it is drawn
// again. Going backwards lets erase shift only entries already handled. The cursor returns to 0
// because the positions may have changed.
void font::sweep_text_cache() {
    for (size_t i = meshCache.size(); i-- > 0;) {
        TextMeshEntry& entry = *meshCache[i];
        if (entry.used) {
            entry.used = 0;
            continue;
        }
        release_entry(entry);
        meshCache.erase(meshCache.begin() + static_cast<std::ptrdiff_t>(i));
    }
    meshCursor = 0;
}

// The buffers are released before the entries go, since destroying an entry does not release its
// handles.
void font::clear_text_cache() {
    for (auto& entry : meshCache)
        release_entry(*entry);
    meshCache.clear();
    meshCursor = 0;
}
