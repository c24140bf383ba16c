// obj_3d: construction and destruction, the object-file reader and header
// peeks, the texture loading of the file constructor and the texture slots.

#include "render/obj_3d.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/byte_reader.h"
#include "core/debug_log.h"
#include "core/folders.h"
#include "core/list.h"
#include "core/settings.h"
#include "render/pcx.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

namespace {

// Counts beyond these are damage, not models.
constexpr int32_t kMaxFileVertices = 1 << 20;
constexpr int32_t kMaxFileFaces = 1 << 20;
// A file larger than any model of the limits above is not read.
constexpr int64_t kMaxFileBytes = int64_t{128} << 20;

// Record sizes as they lie in the file, independent of the structs in memory. A face is 36 bytes
// of corners and uv pairs, 8 for two reserved integers, 4 for the slot and its three reserved
// bytes, and 4 single bytes: 52. A triangle is three points of 12 bytes.
constexpr size_t kVertexBytes = 12;
constexpr size_t kFaceBytes = 52;
constexpr size_t kSegmentBytes = 12;
constexpr size_t kTriangleBytes = 36;
// After the magic come four int32 values: vertex count, attachment count, face count and texture
// count. They are words 0 to 3 for the header peeks.
constexpr size_t kHeaderBytes = OBJ_MAGIC_SIZE + 16;

// 0 older, 1 newer, -1 neither magic.
int magic_version(const uint8_t* bytes) {
    if (std::memcmp(bytes, OBJ_MAGIC_OLDER, OBJ_MAGIC_SIZE) == 0) return 0;
    if (std::memcmp(bytes, OBJ_MAGIC_NEWER, OBJ_MAGIC_SIZE) == 0) return 1;
    return -1;
}

// The int32 at `word` (0 = first) after the magic of a file's first bytes,
// or -1.
int32_t header_word_of(const uint8_t* header, size_t got, int word) {
    // The length is tested first because magic_version compares OBJ_MAGIC_SIZE bytes without a
    // check of its own. This also turns away the null pointer with size 0 that
    // construct_from_bytes passes when there are no bytes.
    if (got < OBJ_MAGIC_SIZE || magic_version(header) < 0) return -1;
    ByteReader in(header, got);
    in.skip(OBJ_MAGIC_SIZE + 4 * word);
    const int32_t value = in.i32();
    return in.ok() ? value : -1;
}

// The int32 at `word` (0 = first) after the magic, or -1.
int32_t header_word(const char* path, int word) {
    if (!path) return -1;
    FILE* file = file_open(path, "rb");
    if (!file) return -1;
    uint8_t header[kHeaderBytes];
    const size_t got = std::fread(header, 1, sizeof header, file);
    file_close(file);
    return header_word_of(header, got, word);
}

// The order of the reads is the file layout, so no line may move. The caller has already made sure
// that kFaceBytes are left, which is why nothing is checked here.
obj_face read_face(ByteReader& in) {
    obj_face face{};
    for (int32_t& c : face.corner)
        c = in.i32();
    face.reservedA = in.i32();
    face.reservedB = in.i32();
    // The byte is signed: 255 in the file becomes slot -1.
    face.slot = static_cast<int8_t>(in.u8());
    in.bytes(face.reserved1, 3);
    for (auto& uv : face.uv) {
        uv[0] = in.i32();
        uv[1] = in.i32();
    }
    face.flags = in.u8();
    face.hidden = in.u8();
    face.group = in.u8();
    face.reserved2 = in.u8();
    return face;
}

bool ends_with_spr(const char* name) {
    const size_t n = std::strlen(name);
    if (n < 4) return false;
    const char* s = name + n - 4;
    // Setting bit 0x20 folds ASCII capitals to small letters ('S' 0x53 becomes 's' 0x73), so
    // ".SPR" and ".spr" both match.
    return s[0] == '.' && (s[1] | 0x20) == 's' && (s[2] | 0x20) == 'p' && (s[3] | 0x20) == 'r';
}

// Copies a text cut to size - 1 characters, always terminated.
void copy_name(char* out, size_t size, const char* in) {
    // strnlen stops at size - 1, so a source that fills its field without a terminator is not read
    // past that point. A null source gives an empty text. The size must be at least 1, or size - 1
    // would wrap.
    const size_t n = in ? strnlen(in, size - 1) : 0;
    if (n) std::memcpy(out, in, n);
    out[n] = '\0';
}

} // namespace

// ---- construction ----

obj_3d::obj_3d() {
    init_geometry(OBJ_DEFAULT_FACE_CAPACITY, OBJ_DEFAULT_VERTEX_CAPACITY);
}

obj_3d::obj_3d(int32_t faceCap) {
    if (faceCap < 0) faceCap = 0;
    // Ten vertices more than faces: a request for 5 faces makes room for 15 vertices.
    init_geometry(faceCap, faceCap + 10);
}

obj_3d::obj_3d(const char* name) {
    // The file is opened once: its bytes give the capacities and the model.
    std::vector<uint8_t> bytes;
    construct_from_bytes(obj_file_bytes(name, &bytes) ? &bytes : nullptr, name);
}

obj_3d::obj_3d(const std::vector<uint8_t>& fileBytes, const char* name) {
    construct_from_bytes(&fileBytes, name);
}

// The order is fixed: the arrays must exist before the model is read into them, and the textures
// come last because their names and the mode byte are taken from the model just read. Without
// bytes both counts are -1, so the object gets the default capacities and no model.
void obj_3d::construct_from_bytes(const std::vector<uint8_t>* bytes, const char* name) {
    const uint8_t* data = bytes ? bytes->data() : nullptr;
    const size_t size = bytes ? bytes->size() : 0;
    int32_t faceCap = header_word_of(data, size, 2);
    int32_t vertexCap = header_word_of(data, size, 0);
    // The reader refuses counts beyond the limits, so no room is made for them.
    if (faceCap < 1 || vertexCap < 1 || faceCap > kMaxFileFaces || vertexCap > kMaxFileVertices) {
        faceCap = OBJ_DEFAULT_FACE_CAPACITY;
        vertexCap = OBJ_DEFAULT_VERTEX_CAPACITY;
    }
    init_geometry(faceCap, vertexCap);
    if (bytes) read_bytes(*bytes, name);
    load_textures_from_file();
}

void obj_3d::init_geometry(int32_t faceCap, int32_t vertexCap) {
    // Meant for a new object: the list and array pointers are overwritten without freeing what
    // they held.
    for (List*& list : triangleLists)
        list = new List();
    reset_model_block();
    // calloc(0) may give null; one element keeps "no storage" meaning failure.
    faces = static_cast<obj_face*>(std::calloc(faceCap > 0 ? faceCap : 1, sizeof(obj_face)));
    const size_t v = vertexCap > 0 ? static_cast<size_t>(vertexCap) : 1;
    vertices = static_cast<obj_vertex*>(std::calloc(v, sizeof(obj_vertex)));
    worldVertices = static_cast<obj_vertex*>(std::calloc(v, sizeof(obj_vertex)));
    screenPoints = static_cast<obj_vertex*>(std::calloc(v, sizeof(obj_vertex)));
    vertexFlags = static_cast<uint8_t*>(std::calloc(v, 1));
    clipBytes = static_cast<uint8_t*>(std::calloc(v, 1));
    // One failed allocation gives up the whole set. free_geometry accepts the mixture, since
    // freeing null does nothing, and leaves both capacities at 0.
    if (!faces || !vertices || !worldVertices || !screenPoints || !vertexFlags || !clipBytes) {
        debug_log_write("constructor of obj_3d failed!\n");
        free_geometry();
        return;
    }
    // Set only after the six arrays exist, so a capacity above zero means that the storage is
    // there.
    faceCapacity = faceCap;
    vertexCapacity = vertexCap;
}

void obj_3d::reset_model_block() {
    // Bytes 44.. are kept as they are.
    std::memset(modelBlock, 0, 44);
    // Byte 0 is the mark read_bytes looks for in a stored block. Byte 3 is the texture mode of
    // load_textures_from_file, where 2 asks for alpha textures if the settings allow them.
    modelBlock[0] = 'U';
    modelBlock[2] = 6;
    modelBlock[3] = 2;
    const float one = 1.0f;
    std::memcpy(modelBlock + 4, &one, 4);
}

obj_3d::~obj_3d() {
    free_geometry();
    release_textures();
    // The lists are not freed in free_geometry because init_geometry also calls that on failure,
    // when the object lives on and keeps its lists.
    for (List*& list : triangleLists) {
        if (!list) continue;
        list->freeItemsAndClear();
        delete list;
        list = nullptr;
    }
    release_render_data();
}

// The object must have come from new, and no pointer to it may be used afterwards.
void obj_3d::destroy() {
    delete this;
}

void obj_3d::free_geometry() {
    const bool lowSetExists = lowDetail.vertices || lowDetail.faces || lowDetail.clipBytes;
    if (lowSetExists) {
        // The model's arrays are those of the set in use; the other set is
        // freed from its record.
        obj_geometry_set& other = detailLevel == 0 ? fullDetail : lowDetail;
        // Level 0 means the low set is in use, so the idle arrays are in fullDetail; at other
        // levels they are in lowDetail. Picking the wrong record would free the arrays in use here
        // and again below.
        std::free(other.vertices);
        std::free(other.faces);
        std::free(other.clipBytes);
        // Both records are emptied, since the one for the set in use may still name arrays freed
        // below. A second call, such as the destructor's after a failed construction, then finds
        // no low set and frees only nulls.
        lowDetail = obj_geometry_set();
        fullDetail = obj_geometry_set();
    }
    std::free(faces);
    faces = nullptr;
    std::free(vertices);
    vertices = nullptr;
    std::free(clipBytes);
    clipBytes = nullptr;
    std::free(worldVertices);
    worldVertices = nullptr;
    std::free(screenPoints);
    screenPoints = nullptr;
    std::free(vertexFlags);
    vertexFlags = nullptr;
    faceCapacity = 0;
    vertexCapacity = 0;
    vertexCount = 0;
    faceCount = 0;
}

// ---- header peeks ----

int32_t obj_file_vertex_count(const char* path) {
    return header_word(path, 0);
}

int32_t obj_file_face_count(const char* path) {
    return header_word(path, 2);
}

bool obj_file_bytes(const char* path, std::vector<uint8_t>* out) {
    out->clear();
    return path && file_read_all(path, kMaxFileBytes, out);
}

// ---- reading ----

void obj_3d::clear_loaded_content() {
    // Only the counts are reset; the arrays and their capacities stay for the next read. Held
    // surfaces are left to release_textures.
    vertexCount = 0;
    faceCount = 0;
    textureSlotCount = 0;
    lineSegmentCount = 0;
    attachmentCount = 0;
    for (List* list : triangleLists)
        if (list) list->freeItemsAndClear();
    reset_model_block();
}

int obj_3d::read_file(const char* path) {
    std::vector<uint8_t> bytes;
    if (!path || !file_read_all(path, kMaxFileBytes, &bytes)) return -1;
    return read_bytes(bytes, path);
}

// There are two kinds of failure, both -1. Values out of range go through refuse, which empties
// the model and logs the reason, while a file that merely ends too early returns directly and
// keeps the complete records read so far.
int obj_3d::read_bytes(const std::vector<uint8_t>& bytes, const char* path) {
    if (!path) path = "";
    if (bytes.size() < static_cast<size_t>(OBJ_MAGIC_SIZE)) return -1;
    const int version = magic_version(bytes.data());
    if (version < 0) return -1;

    auto refuse = [&](const char* why) {
        clear_loaded_content();
        debug_log_text_text("Object file refused, ", why);
        debug_log_text_text("  ", path);
        return -1;
    };

    ByteReader in(bytes.data(), bytes.size());
    in.skip(OBJ_MAGIC_SIZE);
    const int32_t v = in.i32();
    in.i32(); // the attachment count of the file is not used
    const int32_t f = in.i32();
    const int32_t t = in.i32();
    if (!in.ok()) return -1;
    if (v < 0 || v > kMaxFileVertices || f < 0 || f > kMaxFileFaces)
        return refuse("vertex or face count out of range:");
    if (t < 0 || t > OBJ_MAX_TEXTURES) return refuse("texture count out of range:");
    // Storage only grows here: a smaller model is read into the larger arrays. The range tests
    // above come first, so no more than 1048576 elements are ever requested.
    if (v > vertexCapacity && reserve_vertices(v) != 0) return -1;
    if (f > faceCapacity && reserve_faces(f) != 0) return -1;

    // A short file keeps the records read before it ended; names not read
    // stay empty.
    textureSlotCount = t;
    vertexCount = 0;
    faceCount = 0;
    for (int32_t i = 0; i < t; ++i)
        std::memset(textures[i].name, 0, OBJ_TEXTURE_NAME_SIZE);
    for (int32_t i = 0; i < t; ++i) {
        if (!in.bytes(textures[i].name, OBJ_TEXTURE_NAME_SIZE)) return -1;
        // A name may fill its whole field; the forced terminator is what lets ends_with_spr call
        // strlen on it later.
        textures[i].name[OBJ_TEXTURE_NAME_SIZE - 1] = '\0';
    }
    // This palette holds only until a texture with a picture is added, as add_texture then copies
    // the picture's palette over it.
    if (!in.bytes(palette, sizeof palette)) return -1;
    for (int32_t i = 0; i < v; ++i) {
        // The whole record is tested before its first field, so a vertex is never stored in part.
        if (!in.need(kVertexBytes)) return -1;
        vertices[i].x = in.i32();
        vertices[i].y = in.i32();
        vertices[i].z = in.i32();
        vertexCount = i + 1;
    }
    for (int32_t i = 0; i < f; ++i) {
        if (!in.need(kFaceBytes)) return -1;
        const obj_face face = read_face(in);
        // With 8 vertices the corners may be 0 to 7; a single 8 refuses the file. The test comes
        // before the face is stored, so code that indexes vertices by the corners of a counted
        // face stays in range.
        for (int32_t c : face.corner)
            if (c < 0 || c >= v) return refuse("face corner outside the vertices:");
        faces[i] = face;
        faceCount = i + 1;
    }

    auto segments_inside = [&]() {
        for (int32_t i = 0; i < lineSegmentCount; ++i) {
            const obj_line_segment& s = lineSegments[i];
            if (s.a < 0 || s.a >= v || s.b < 0 || s.b >= v) return false;
        }
        return true;
    };
    auto read_segment = [&](int32_t i) {
        lineSegments[i].a = in.i32();
        lineSegments[i].b = in.i32();
        lineSegments[i].colour = in.i32();
    };
    lineSegmentCount = 0;
    if (version == 0) {
        // This version stores no segment count, so the segments run to the end of the file. With
        // 30 bytes left, two are read and the last 6 bytes are ignored.
        while (in.remaining() >= kSegmentBytes) {
            if (lineSegmentCount == OBJ_MAX_LINE_SEGMENTS)
                return refuse("more than 100 line segments:");
            read_segment(lineSegmentCount++);
        }
        if (!segments_inside()) return refuse("line segment outside the vertices:");
        reset_model_block();
    } else {
        const int32_t l = in.i32();
        if (!in.ok()) return -1;
        if (l < 0 || l > OBJ_MAX_LINE_SEGMENTS) return refuse("line segment count out of range:");
        // The full run is tested before the first segment is read, so the result is either l
        // segments or none.
        if (!in.need(uint64_t{kSegmentBytes} * static_cast<uint64_t>(l))) {
            lineSegmentCount = 0;
            return -1;
        }
        for (int32_t i = 0; i < l; ++i)
            read_segment(i);
        lineSegmentCount = l;
        if (!segments_inside()) return refuse("line segment outside the vertices:");
        // What follows the segments is optional. The file may stop before the value or before a
        // group, but a part that has begun must be complete: 2 bytes left here give -1.
        if (in.remaining() > 0) {
            const int32_t value = in.i32();
            if (!in.ok()) return -1;
            extraHeaderValue = value;
        }
        for (auto& group : extraHeaderGroups) {
            if (in.remaining() == 0) break;
            if (!in.need(8)) return -1;
            for (int16_t& value : group)
                value = in.i16();
        }
    }
    if (version == 1) {
        // The block may be short or absent, so no more than what is left is read. Only a full
        // block that starts with 'U' is used; otherwise the default block replaces whatever was
        // copied.
        const size_t blockBytes = std::min<size_t>(in.remaining(), OBJ_MODEL_BLOCK_SIZE);
        in.bytes(modelBlock, blockBytes);
        if (blockBytes == OBJ_MODEL_BLOCK_SIZE && modelBlock[0] == 'U') {
            for (List* list : triangleLists)
                list->freeItemsAndClear();
            // The triangle counts start at byte 8 of the block, one int32 per list. The records
            // themselves follow the block in the file, in the same order as the lists.
            ByteReader block(modelBlock, OBJ_MODEL_BLOCK_SIZE);
            block.skip(8);
            // 64 bits wide so that the sum of several int32 counts cannot overflow. With counts 2
            // and 1 but only 80 bytes left, two records are read: got is 72, wanted asks for 108,
            // and the block is reset.
            int64_t wanted = 0;
            uint64_t got = 0;
            for (List* list : triangleLists) {
                const int32_t count = block.i32();
                wanted += count;
                for (int32_t r = 0; r < count && in.remaining() >= kTriangleBytes; ++r) {
                    auto* record = static_cast<obj_triangle*>(std::malloc(sizeof(obj_triangle)));
                    if (!record) break;
                    for (obj_vertex& p : record->p) {
                        p.x = in.i32();
                        p.y = in.i32();
                        p.z = in.i32();
                    }
                    // The list holds the record from here on; it goes when freeItemsAndClear is
                    // called.
                    list->append(record);
                    got += kTriangleBytes;
                }
            }
            // A short last record is dropped; any shortfall resets the block.
            if (wanted < 0 || static_cast<uint64_t>(wanted) * kTriangleBytes != got)
                reset_model_block();
        } else {
            reset_model_block();
        }
    }

    attachmentCount = 0;
    // The hidden byte stored in the file is not kept: every face starts with 0.
    for (int32_t i = 0; i < faceCount; ++i)
        faces[i].hidden = 0;
    // Reached on success only, so a failed read leaves the earlier name in place.
    copy_name(fileName, sizeof fileName, path);
    return 0;
}

// ---- textures of the file constructor ----

void obj_3d::load_textures_from_file() {
    const int32_t count = textureSlotCount;
    const bool alphaTextures = g_settings && g_settings->AlphaTextures;
    // add_texture appends at textureSlotCount, so the count is saved and set back to 0. The names
    // read from the file stay in the slots, and add_texture does not write them, so surface i
    // lands beside name i again.
    textureSlotCount = 0;
    bool restarted = false;
    for (int32_t i = 0; i < count; ++i) {
        const char* name = textures[i].name;
        // Read anew in each round because the restart below changes this byte.
        const int mode = modelBlock[3];
        const bool mipRow = mode == 1;
        // Mode 1 loads mip textures whatever the settings say. Modes 0 and 2 load alpha textures
        // only with AlphaTextures on, and missing settings count as off. The remaining cases load
        // plainly.
        const bool alphaRow = (mode == 0 || mode == 2) && alphaTextures;
        TextureWrapper* surface = nullptr;
        int32_t newRenderMode = OBJ_RENDER_OPAQUE;
        float newValue = 0.0f;
        if (mipRow || alphaRow) {
            const bool spr = ends_with_spr(name);
            surface = spr ? SurfaceHandler::load_sprite(name)
                          : SurfaceHandler::load(name, nullptr, 0, 0, 32, 0, mipRow ? 5 : 1, 1);
            if (surface) {
                surface->mipmapped = 1;
                surface->mipLevels = mipRow && !spr ? 5 : 1;
            }
            newRenderMode = mipRow ? OBJ_RENDER_ALPHA_MIP : OBJ_RENDER_ALPHA;
            newValue = mipRow ? 0.0f : 0.5f;
        } else {
            surface = SurfaceHandler::load_any(name);
        }
        // A failed load still takes a slot. Faces name their texture by slot number, so leaving it
        // out would shift the later textures onto the wrong faces.
        add_texture(surface);
        // The render mode belongs to the whole model, not to a slot; each round writes it, and
        // after a restart the plain rounds set it back to opaque.
        renderMode = newRenderMode;
        renderModeValue = newValue;
        // If the second of three textures fails this test, both loaded so far are released, and i
        // = -1 becomes 0 on the next round, so the three are loaded again. Mode 3 selects the
        // plain branch from then on, and the flag limits this to one restart.
        if ((mipRow || alphaRow) && (!surface || !surface->ownFormat) && !restarted) {
            // A texture not in its own format cannot carry alpha: load every
            // texture plainly.
            release_textures();
            modelBlock[3] = 3;
            restarted = true;
            i = -1;
        }
    }
}

// ---- texture slots ----

int obj_3d::add_texture(TextureWrapper* surface) {
    // The caller's hold on the surface passes to this method either way: it is kept in
    // heldSurfaces or released here when there is no room. After -1 the caller must not release it
    // again.
    if (textureSlotCount >= OBJ_MAX_TEXTURES || heldSurfaceCount >= OBJ_MAX_TEXTURES) {
        SurfaceHandler::release(surface);
        return -1;
    }
    const int slot = textureSlotCount;
    // heldSurfaces and textures share one index as long as both counts are equal; slot_for_surface
    // and replace_texture look a surface up by its slot number.
    heldSurfaces[heldSurfaceCount++] = surface;
    obj_texture_slot& s = textures[slot];
    s.image = surface ? surface->picture : nullptr;
    s.texelScale = surface ? surface->textureWidth : 0;
    // The picture belongs to the surface, so the slot must not delete it.
    s.ownedImage = 0;
    set_palette(s.image);
    textureSlotCount = slot + 1;
    return slot;
}

int obj_3d::replace_texture(int slot, TextureWrapper* surface) {
    if (slot < 0 || slot >= textureSlotCount || slot >= OBJ_MAX_TEXTURES) return -1;
    TextureWrapper* old = slot < heldSurfaceCount ? heldSurfaces[slot] : nullptr;
    char oldName[TEXTURE_NAME_SIZE] = {};
    if (old) copy_name(oldName, sizeof oldName, old->name);
    // The held list can be shorter than the slots. With 1 surface held and slot 3 replaced,
    // entries 1 and 2 become null and the count becomes 4.
    if (slot >= heldSurfaceCount) {
        for (int32_t i = heldSurfaceCount; i < slot; ++i)
            heldSurfaces[i] = nullptr;
        heldSurfaceCount = slot + 1;
    }
    heldSurfaces[slot] = surface;
    obj_texture_slot& s = textures[slot];
    s.image = surface ? surface->picture : nullptr;
    s.texelScale = surface ? surface->textureWidth : 0;
    s.ownedImage = 0;
    // Unlike add_texture, this also renames the slot, as the name from the file no longer fits its
    // picture.
    copy_name(s.name, sizeof s.name, surface ? surface->name : "");
    set_palette(s.image);
    // Let go of last, when the slot no longer points at the old picture. The name was copied
    // beforehand, so old itself is not read here.
    if (old) SurfaceHandler::need_no_more(oldName);
    return slot;
}

int obj_3d::slot_for_surface(TextureWrapper* surface) {
    for (int32_t i = 0; i < heldSurfaceCount && i < textureSlotCount; ++i)
        if (heldSurfaces[i] == surface) return i;
    // Tested before add_user, so a full model does not gain a user that nobody would release. The
    // added user is the hold that add_texture takes over; a surface found in the loop above needs
    // none.
    if (textureSlotCount >= OBJ_MAX_TEXTURES) return -1;
    SurfaceHandler::add_user(surface);
    return add_texture(surface);
}

int obj_3d::remove_first_texture() {
    if (textureSlotCount <= 0) return -1;
    obj_texture_slot& first = textures[0];
    // This must precede the delete below, because the name is read from the picture.
    if (first.image) SurfaceHandler::need_no_more(first.image->name);
    if (first.ownedImage) {
        delete first.image;
        first.image = nullptr;
    }
    for (int32_t i = 1; i < textureSlotCount; ++i) {
        textures[i - 1].image = textures[i].image;
        textures[i - 1].texelScale = textures[i].texelScale;
        textures[i - 1].ownedImage = textures[i].ownedImage;
        heldSurfaces[i - 1] = i < heldSurfaceCount ? heldSurfaces[i] : nullptr;
        // The rising order of i matters. A face on slot 3 is moved once, to 2; counting down, it
        // would be moved again with slot 2 and end on 1. Faces on slot 0 keep their number and
        // take the texture that moves in.
        for (int32_t k = 0; k < faceCount; ++k)
            if (faces[k].slot == i) faces[k].slot = static_cast<int8_t>(i - 1);
    }
    const int32_t last = textureSlotCount - 1;
    // After the shift the last entry repeats the one before it. Left in place, an owned picture
    // would be deleted twice by release_textures, which walks the whole array.
    textures[last].image = nullptr;
    textures[last].ownedImage = 0;
    textures[last].texelScale = 0;
    heldSurfaces[last] = nullptr;
    --textureSlotCount;
    if (heldSurfaceCount > 0) --heldSurfaceCount;
    return 0;
}

int obj_3d::release_textures() {
    // Goes through the whole array, not just the slots in use. Pictures are dropped from the slots
    // before the surfaces are released, so no slot is left pointing into a released surface.
    for (obj_texture_slot& s : textures) {
        if (s.ownedImage) delete s.image;
        s.image = nullptr;
        s.ownedImage = 0;
    }
    for (int32_t i = 0; i < heldSurfaceCount; ++i) {
        SurfaceHandler::release(heldSurfaces[i]);
        heldSurfaces[i] = nullptr;
    }
    heldSurfaceCount = 0;
    // The slot names are kept, and the restart in load_textures_from_file depends on that to load
    // the same textures again.
    textureSlotCount = 0;
    return 0;
}

void obj_3d::set_palette(pcx* image) {
    if (!image) return;
    // Three bytes per entry, packed: component 1 of entry 2 goes to palette[7].
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k)
            palette[i * 3 + k] = image->palette[i][k];
}
