#pragma once
// One triangle of an object model: the 52-byte record, laid out the same in
// memory and in object files (little-endian).

#include <cstdint>

// Face flag bits.
constexpr uint8_t OBJ_FACE_TWO_SIDED = 1;  // drawn without back-face culling
constexpr uint8_t OBJ_FACE_NOT_FILLED = 2; // the triangle is not drawn (edges may be)
constexpr uint8_t OBJ_FACE_EDGE_01 = 4;    // edge corner 0 - corner 1 drawn as a line
constexpr uint8_t OBJ_FACE_EDGE_12 = 8;    // edge corner 1 - corner 2
constexpr uint8_t OBJ_FACE_EDGE_20 = 16;   // edge corner 2 - corner 0
constexpr uint8_t OBJ_FACE_KEPT_32 = 32;   // kept as read; nothing acts on it
// The edge bits in turn: edge e runs from corner e to corner (e + 1) % 3.
constexpr uint8_t OBJ_FACE_EDGES[3] = {OBJ_FACE_EDGE_01, OBJ_FACE_EDGE_12, OBJ_FACE_EDGE_20};
// Face groups (obj_face::group): 0 is always drawn.
constexpr int32_t OBJ_FACE_GROUPS = 4;

// A texture coordinate at or below this marks a corner without coordinates.
constexpr int32_t OBJ_NO_TEXCOORD = -1000;

struct obj_face {
    int32_t corner[3]; // vertex indices
    int32_t reservedA; // kept and copied with the face
    int32_t reservedB;
    int8_t slot; // texture slot, -1 untextured (never filled)
    uint8_t reserved1[3];
    int32_t uv[3][2]; // per corner: u, v (low 16 bits whole texels, high 16 bits 1/30000)
    uint8_t flags;
    uint8_t hidden; // adds to vertex normals but is not drawn
    // Faces of a group above 0 can be left out together (obj_3d::skippedGroups).
    uint8_t group;
    uint8_t reserved2;
};
static_assert(sizeof(obj_face) == 52, "object-file face record");

// A texture coordinate of whole texels plus a fraction in 1/30000 texel.
constexpr int32_t obj_texcoord(int32_t whole, int32_t fraction = 0) {
    return static_cast<int32_t>((static_cast<uint32_t>(fraction) << 16) |
                                (static_cast<uint32_t>(whole) & 0xFFFFu));
}
