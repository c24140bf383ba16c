/*
 * Turns a filled ObjFileContent into the bytes of an object file and puts them on disk.
 * obj_file_write calls obj_file_encode, which first checks the counts and vertex indices and then
 * appends header, texture names, palette, vertices, faces and line segments to one ByteWriter in
 * file order. The sections carry no offsets, so a change in the order or width of one write shifts
 * everything after it. An empty buffer tells obj_file_write that the content was refused.
 */
#include "render/obj_file_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/atomic_file.h"
#include "core/byte_reader.h"

namespace {

// The record is stored little-endian field by field, whatever the host.
void write_face(ByteWriter& out, const obj_face& face) {
    for (int32_t c : face.corner)
        out.i32(c);
    out.i32(face.reservedA);
    out.i32(face.reservedB);
    // The untextured slot -1 goes out as byte 255.
    out.u8(static_cast<uint8_t>(face.slot));
    out.bytes(face.reserved1, 3);
    for (const auto& uv : face.uv) {
        out.i32(uv[0]);
        out.i32(uv[1]);
    }
    out.u8(face.flags);
    out.u8(face.hidden);
    out.u8(face.group);
    out.u8(face.reserved2);
}

void write_segment(ByteWriter& out, const ObjLineSegment& s) {
    out.i32(s.a);
    out.i32(s.b);
    out.i32(s.colour);
}

} // namespace

obj_face obj_face_make(int32_t c0, int32_t c1, int32_t c2, int8_t slot) {
    obj_face face{};
    face.corner[0] = c0;
    face.corner[1] = c1;
    face.corner[2] = c2;
    face.slot = slot;
    // Zero would be a real coordinate, the first texel, so a fresh face needs the marker in all
    // six values.
    for (auto& uv : face.uv)
        uv[0] = uv[1] = OBJ_NO_TEXCOORD;
    return face;
}

std::vector<uint8_t> obj_file_encode(const ObjFileContent& c) {
    if (c.textures.size() > OBJ_MAX_TEXTURES || c.lines.size() > OBJ_MAX_LINE_SEGMENTS) return {};
    const int64_t vertexCount = static_cast<int64_t>(c.vertices.size());
    for (const obj_face& face : c.faces)
        for (int32_t corner : face.corner)
            if (corner < 0 || corner >= vertexCount) return {};
    for (const ObjLineSegment& s : c.lines)
        if (s.a < 0 || s.a >= vertexCount || s.b < 0 || s.b >= vertexCount) return {};

    ByteWriter out;
    // The magic with its terminator.
    out.bytes(c.newer ? OBJ_MAGIC_NEWER : OBJ_MAGIC_OLDER, OBJ_MAGIC_SIZE);
    out.i32(static_cast<int32_t>(c.vertices.size()));
    out.i32(c.attachmentCount);
    out.i32(static_cast<int32_t>(c.faces.size()));
    out.i32(static_cast<int32_t>(c.textures.size()));
    for (const std::string& name : c.textures) {
        // The zero fill pads short names, and copying at most 49 bytes keeps a terminator in the
        // field: a 60-character name loses its last 11.
        char field[OBJ_TEXTURE_NAME_SIZE] = {};
        std::memcpy(field, name.data(), std::min<size_t>(name.size(), OBJ_TEXTURE_NAME_SIZE - 1));
        out.bytes(field, OBJ_TEXTURE_NAME_SIZE);
    }
    out.bytes(c.palette.data(), c.palette.size());
    for (const auto& v : c.vertices)
        for (int32_t coordinate : v)
            out.i32(coordinate);
    for (const obj_face& face : c.faces)
        write_face(out, face);

    // The older version stores no segment count and ends with the segments; the newer one puts the
    // count before them.
    if (!c.newer) {
        for (const ObjLineSegment& s : c.lines)
            write_segment(out, s);
        return std::move(out.data());
    }
    out.i32(static_cast<int32_t>(c.lines.size()));
    for (const ObjLineSegment& s : c.lines)
        write_segment(out, s);
    if (!c.writeTail) return std::move(out.data());
    out.i32(c.extraValue);
    for (const auto& group : c.extraGroups)
        for (int16_t v : group)
            out.u16(static_cast<uint16_t>(v));
    // The model block adds up to 104 bytes: 4 single bytes, 4 for the float, 12 for the counts, 24
    // zeros and 60 of tail.
    out.u8('U');
    out.u8(0);
    out.u8(c.shadowExponent);
    out.u8(c.textureMode);
    out.f32(1.0f);
    for (const auto& list : c.lists)
        out.i32(static_cast<int32_t>(list.size()));
    const uint8_t zeros[24] = {};
    out.bytes(zeros, 24); // bytes 20..43
    out.bytes(c.blockTail.data(), c.blockTail.size());
    for (const auto& list : c.lists)
        for (const ObjTriangle& t : list)
            for (const auto& p : t.p)
                for (int32_t coordinate : p)
                    out.i32(coordinate);
    return std::move(out.data());
}

int obj_file_write(const std::string& path, const ObjFileContent& content) {
    const std::vector<uint8_t> bytes = obj_file_encode(content);
    if (bytes.empty()) return -1;
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // The error-code form does not throw when a folder cannot be made; the result rests on the
    // write below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    return atomic_write_file(path.c_str(), bytes.data(), bytes.size());
}
