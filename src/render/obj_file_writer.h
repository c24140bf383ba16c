#pragma once
// The object-file writer (used by the content tool and tests): the inverse of
// obj_3d::read_file, in both versions.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "render/obj_3d.h"

using ObjLineSegment = obj_line_segment;

// One record of a triangle list: three points.
struct ObjTriangle {
    int32_t p[3][3] = {};
};

struct ObjFileContent {
    bool newer = true;           // "Pro Vetrki Object"; false: "Pro Vetrki object"
    int32_t attachmentCount = 0; // written to the header; readers discard it
    std::vector<std::array<int32_t, 3>> vertices;
    std::vector<obj_face> faces;
    std::vector<std::string> textures; // at most 10, each cut to 49 characters
    std::array<uint8_t, 768> palette{};
    std::vector<ObjLineSegment> lines; // at most 100
    // Newer version only: the optional tail. With writeTail false the file
    // ends after the line segments.
    bool writeTail = true;
    int32_t extraValue = -1;
    int16_t extraGroups[6][4] = {};
    // Model block: 'U', 0, shadow exponent, texture mode, 1.0, the three list
    // counts (taken from the lists), zeros; the tail bytes 44..103 as given.
    uint8_t shadowExponent = 6;
    uint8_t textureMode = 2;
    std::array<uint8_t, 60> blockTail{};
    std::vector<ObjTriangle> lists[3];
};

// Starts a face with the three corners, the slot, no texture coordinates and
// no flags.
obj_face obj_face_make(int32_t c0, int32_t c1, int32_t c2, int8_t slot = 0);

// The file bytes; empty when the content does not fit the format (more than
// 10 textures or 100 segments, a face corner outside the vertices).
std::vector<uint8_t> obj_file_encode(const ObjFileContent& content);
// Writes the file, making its folders; 0, or -1.
int obj_file_write(const std::string& path, const ObjFileContent& content);
