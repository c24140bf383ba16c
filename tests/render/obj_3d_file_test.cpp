// Object files: both versions through the writer and back, the optional tail
// of the newer version, damaged and refused files, the header peeks, and the
// texture loading of the file constructor by texture mode.

#include <cstring>
#include <memory>

#include "core/list.h"
#include "obj_3d_test_util.h"

namespace {

using namespace obj_test;
using display_test::count_of;

// A content with every field set to something that is not a default.
ObjFileContent rich_content(bool newer) {
    // The cube has 8 vertices and 12 faces, so the face indices and the segment ends used below,
    // up to vertex 7, all stay in range and a reader that checks them accepts the file.
    ObjFileContent c = cube_content(50, 1, false);
    c.newer = newer;
    c.attachmentCount = 2;
    // The second name is longer than the 50 bytes a name takes in the file. It comes back as 49
    // characters and a terminator, so this entry covers the cut as well as the plain copy.
    c.textures = {"first.pcx", std::string(60, 'n')};
    // The product wraps at 256, for example entry 37 is 259 and becomes 3, so neighbouring bytes
    // differ and a palette read from a shifted position does not compare equal.
    for (int i = 0; i < 768; ++i)
        c.palette[i] = static_cast<uint8_t>(i * 7);
    c.faces[0].flags = OBJ_FACE_TWO_SIDED | OBJ_FACE_KEPT_32;
    c.faces[1].hidden = 1;
    c.faces[2].reservedA = 0x11223344;
    c.faces[2].reservedB = -5;
    c.faces[3].slot = -1;
    c.faces[4].uv[1][0] = obj_texcoord(3, 15000);
    c.lines = {{0, 1, 0xF800}, {2, 3, 0x07E0}, {7, 6, 0x001F}};
    c.extraValue = 1234;
    // Each of the 24 values is different within its group and the sign changes in group 0. Group
    // 5, entry 3 is 5 * 10 - 3 = 47, the value the round trip looks for.
    for (int g = 0; g < 6; ++g)
        for (int k = 0; k < 4; ++k)
            c.extraGroups[g][k] = static_cast<int16_t>(g * 10 - k);
    // Both values differ from those of a fresh model block, 6 and 2, so a test can tell a block
    // taken from the file from one left at its defaults.
    c.shadowExponent = 7;
    c.textureMode = 4;
    // These 60 bytes follow the first 44 of the 104-byte model block. Byte 44 is therefore 200 and
    // byte 103 is 200 - 59 = 141.
    for (int i = 0; i < 60; ++i)
        c.blockTail[i] = static_cast<uint8_t>(200 - i);
    ObjTriangle t;
    for (int p = 0; p < 3; ++p)
        for (int k = 0; k < 3; ++k)
            t.p[p][k] = p * 100 + k;
    // List 0 gets two equal records, list 1 stays empty and list 2 gets one record with a changed
    // corner. The uneven counts show up a reader that mixes up the lists or stops at an empty one.
    c.lists[0] = {t, t};
    t.p[2][2] = -9;
    c.lists[2] = {t};
    return c;
}

// After a successful read the hidden flags are cleared; a failed read keeps
// them as read.
void expect_geometry(const obj_3d& m, const ObjFileContent& c, bool read = true) {
    // A failed ASSERT leaves only this helper, not the calling test. It stands before the loop
    // because the loop indexes the expected vertices by the model's count and would run past them
    // if the counts differed.
    ASSERT_EQ(m.vertexCount, static_cast<int32_t>(c.vertices.size()));
    for (int32_t i = 0; i < m.vertexCount; ++i) {
        EXPECT_EQ(m.vertices[i].x, c.vertices[i][0]);
        EXPECT_EQ(m.vertices[i].y, c.vertices[i][1]);
        EXPECT_EQ(m.vertices[i].z, c.vertices[i][2]);
    }
    ASSERT_EQ(m.faceCount, static_cast<int32_t>(c.faces.size()));
    for (int32_t i = 0; i < m.faceCount; ++i) {
        SCOPED_TRACE(i);
        // The whole record is compared as bytes, so the reserved fields, flags and texture
        // coordinates count too. Only the hidden flag may differ from the file, and it is cleared
        // in this copy rather than in the caller's content.
        obj_face want = c.faces[i];
        if (read) want.hidden = 0;
        EXPECT_EQ(std::memcmp(&m.faces[i], &want, sizeof want), 0);
    }
}

// Copies the records of one list into the plain integer form the writer uses, in list order, so
// that the result can be compared bytewise with the content the file was made from.
std::vector<ObjTriangle> list_of(const obj_3d& m, int n) {
    std::vector<ObjTriangle> out;
    for (int32_t i = 0; i < m.triangleLists[n]->count; ++i) {
        const auto* r = static_cast<const obj_triangle*>(m.triangleLists[n]->itemAt(i));
        ObjTriangle t;
        for (int p = 0; p < 3; ++p) {
            t.p[p][0] = r->p[p].x;
            t.p[p][1] = r->p[p].y;
            t.p[p][2] = r->p[p].z;
        }
        out.push_back(t);
    }
    return out;
}

// Order matters as well as content. The empty case is decided before the memcmp because the data
// pointer of an empty vector may be null, which memcmp does not allow even for a length of zero.
bool same_triangles(const std::vector<ObjTriangle>& a, const std::vector<ObjTriangle>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(ObjTriangle)) == 0);
}

// The model block a model starts with, bytes 0..43.
void expect_default_block(const obj_3d& m) {
    EXPECT_EQ(m.modelBlock[0], 'U');
    EXPECT_EQ(m.modelBlock[1], 0);
    EXPECT_EQ(m.modelBlock[2], 6);
    EXPECT_EQ(m.modelBlock[3], 2);
    float real = 0;
    // The real number lies inside a byte array, so it is copied out instead of being read through
    // a float pointer, which could break the alignment and aliasing rules.
    std::memcpy(&real, m.modelBlock + 4, 4);
    EXPECT_EQ(real, 1.0f);
    for (int i = 8; i < 44; ++i)
        EXPECT_EQ(m.modelBlock[i], 0) << i;
}

class ObjFile : public ObjTest {};

TEST_F(ObjFile, NewerVersionRoundTripsWithTailBlockAndLists) {
    const ObjFileContent c = rich_content(true);
    const std::string path = write_obj("rich.obj", c);
    obj_3d m;
    ASSERT_EQ(m.read_file(path.c_str()), 0);
    expect_geometry(m, c);
    EXPECT_EQ(m.textureSlotCount, 2);
    EXPECT_STREQ(m.textures[0].name, "first.pcx");
    // Of the 60 characters written, 49 remain: the name field holds 50 bytes and the last one is
    // needed for the terminator.
    EXPECT_EQ(std::string(m.textures[1].name), std::string(49, 'n'));
    EXPECT_EQ(std::memcmp(m.palette, c.palette.data(), 768), 0);
    ASSERT_EQ(m.lineSegmentCount, 3);
    EXPECT_EQ(m.lineSegments[2].a, 7);
    EXPECT_EQ(m.lineSegments[2].b, 6);
    EXPECT_EQ(m.lineSegments[2].colour, 0x001F);
    EXPECT_EQ(m.extraHeaderValue, 1234);
    EXPECT_EQ(m.extraHeaderGroups[5][3], 47);
    // Bytes 2 and 3 carry the shadow exponent and the texture mode of the content. Their defaults
    // are 6 and 2, so 7 and 4 can only come from the file.
    EXPECT_EQ(m.modelBlock[2], 7);
    EXPECT_EQ(m.modelBlock[3], 4);
    EXPECT_EQ(m.modelBlock[44], 200);
    EXPECT_EQ(m.modelBlock[103], 141);
    EXPECT_TRUE(same_triangles(list_of(m, 0), c.lists[0]));
    EXPECT_TRUE(list_of(m, 1).empty());
    EXPECT_TRUE(same_triangles(list_of(m, 2), c.lists[2]));
    EXPECT_EQ(m.attachmentCount, 0); // the file's count is discarded
    EXPECT_EQ(std::string(m.fileName), path);
}

// An older file stores no segment count: the reader takes 12-byte records until the file ends, and
// what is left over, if shorter than a record, is ignored without making the read fail.
TEST_F(ObjFile, OlderVersionReadsLineSegmentsUntilTheEndAndDropsAShortTail) {
    ObjFileContent c = rich_content(false);
    std::vector<uint8_t> bytes = obj_file_encode(c);
    ASSERT_FALSE(bytes.empty());

    struct Case {
        const char* name;
        size_t segmentsKept; // of the three
        size_t tail;         // extra bytes after them
    } cases[] = {{"three segments", 3, 0},
                 {"five-byte tail", 3, 5},
                 {"ends after faces", 0, 0},
                 {"one and a short one", 1, 11}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each segment not kept takes 12 bytes off the end. For the last case 24 bytes go, one
        // segment stays, and 11 filler bytes follow, one byte too few for a second segment.
        std::vector<uint8_t> file(bytes.begin(), bytes.end() - 12 * (3 - k.segmentsKept));
        file.insert(file.end(), k.tail, 0x7F);
        const std::string path = write_bytes("older.obj", file);
        obj_3d m;
        ASSERT_EQ(m.read_file(path.c_str()), 0);
        expect_geometry(m, c);
        EXPECT_EQ(m.lineSegmentCount, static_cast<int32_t>(k.segmentsKept));
        if (k.segmentsKept > 0) {
            EXPECT_EQ(m.lineSegments[0].colour, 0xF800);
        }
        // The older layout has no model block, so the model keeps the default one even though the
        // content asked for other values.
        expect_default_block(m);
        EXPECT_EQ(m.triangleLists[0]->count, 0);
        EXPECT_EQ(std::string(m.fileName), path);
    }
}

// The tail is a 4-byte value, six groups of 8 bytes, the 104-byte model block and then the lists.
// A file may end between the value and the groups or between two groups, but not inside one of
// them. From the block on, a short file still reads well and falls back to the default block.
TEST_F(ObjFile, NewerVersionTailIsOptionalPieceByPiece) {
    ObjFileContent c = rich_content(true);
    const std::vector<uint8_t> full = obj_file_encode(c);
    ObjFileContent noTail = c;
    noTail.writeTail = false;
    const size_t base = obj_file_encode(noTail).size();
    // Skips the extra value, 4 bytes, and the groups, 6 * 4 values of 2 bytes = 48, to reach the
    // first byte of the model block.
    const size_t blockAt = base + 4 + 48;

    // The lengths are counted from the end of the segments. For instance 4 + 24 ends after exactly
    // three groups and is accepted, while 4 + 20 ends in the middle of the third and gives -1. An
    // extra value of -1 means that none was read.
    struct Case {
        const char* name;
        size_t length;
        int result;
        int32_t extraValue;
        bool blockRead;
    } cases[] = {
        {"ends after the segments", base, 0, -1, false},
        {"extra value only", base + 4, 0, 1234, false},
        {"three groups", base + 4 + 24, 0, 1234, false},
        {"short extra value", base + 2, -1, -1, false},
        {"short group", base + 4 + 20, -1, 1234, false},
        {"short model block", blockAt + 50, 0, 1234, false},
        {"block without its lists", blockAt + 104, 0, 1234, false},
        {"lists short by a record", full.size() - 36, 0, 1234, false},
        {"lists short by half a record", full.size() - 18, 0, 1234, false},
        {"whole", full.size(), 0, 1234, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string path =
            write_bytes("tail.obj", std::vector<uint8_t>(full.begin(), full.begin() + k.length));
        obj_3d m;
        EXPECT_EQ(m.read_file(path.c_str()), k.result);
        // After a failed read face 1 still has its hidden flag set, so the expected face must keep
        // it as well. Everything up to the segments is present in all cases, whatever the result.
        expect_geometry(m, c, k.result == 0);
        EXPECT_EQ(m.lineSegmentCount, 3);
        EXPECT_EQ(m.extraHeaderValue, k.extraValue);
        if (k.blockRead) {
            EXPECT_EQ(m.modelBlock[2], 7);
        } else if (k.result == 0) {
            expect_default_block(m);
        }
    }

    // Records read before the lists ran out are kept with the default block.
    const std::string path =
        write_bytes("short_lists.obj", std::vector<uint8_t>(full.begin(), full.end() - 36));
    obj_3d m;
    ASSERT_EQ(m.read_file(path.c_str()), 0);
    // The 36 bytes cut off are one record of nine integers, the only one of list 2. Both records
    // of list 0 lie before the cut and stay in the model.
    EXPECT_EQ(m.triangleLists[0]->count, 2);
    EXPECT_EQ(m.triangleLists[2]->count, 0);
    expect_default_block(m);
}

TEST_F(ObjFile, ModelBlockWithoutMarkerReadsNoLists) {
    ObjFileContent c = rich_content(true);
    std::vector<uint8_t> bytes = obj_file_encode(c);
    ObjFileContent noTail = c;
    noTail.writeTail = false;
    const size_t blockAt = obj_file_encode(noTail).size() + 4 + 48;
    // The first byte of the block is the marker 'U'. With any other value there the block is not
    // taken over and the lists after it, although complete in this file, are left unread, yet the
    // read itself succeeds.
    bytes[blockAt] = 'X';
    const std::string path = write_bytes("nomark.obj", bytes);
    obj_3d m;
    ASSERT_EQ(m.read_file(path.c_str()), 0);
    expect_default_block(m);
    for (List* list : m.triangleLists)
        EXPECT_EQ(list->count, 0);
}

// Patches the int32 at a byte offset.
void put_i32(std::vector<uint8_t>& bytes, size_t at, int32_t value) {
    // Writes the lowest byte first, as the file stores its integers. 0x40000000 becomes 00 00 00
    // 40, and -1 becomes four bytes of FF. The vector must already reach to at + 3, since nothing
    // is appended.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

TEST_F(ObjFile, FilesWithCountsOrIndicesOutOfRangeAreRefused) {
    ObjFileContent c = cube_content(40, 0, false);
    c.textures = {"a.pcx"};
    c.lines = {{0, 1, 5}};
    const std::vector<uint8_t> good = obj_file_encode(c);
    // The file is a 34-byte header, 50 bytes for each texture name, the 768-byte palette, 12 bytes
    // for each of the 8 vertices and 52 for each of the 12 faces. In the newer version the segment
    // count follows, then the segments.
    const size_t facesAt = 34 + 50 + 768 + 12 * 8;
    const size_t linesAt = facesAt + 52 * 12;

    // Offsets 18, 26 and 30 are the header's vertex, face and texture counts. An index equal to
    // the vertex count, 8, is already out of range because the valid ones are 0 to 7. The last
    // case skips the 4-byte segment count and then the first 4 bytes of the first segment.
    struct Case {
        const char* name;
        size_t at;
        int32_t value;
    } cases[] = {
        {"negative vertex count", 18, -1},
        {"huge vertex count", 18, 0x40000000},
        {"negative face count", 26, -3},
        {"huge face count", 26, 0x7FFFFFFF},
        {"eleven textures", 30, 11},
        {"negative texture count", 30, -1},
        {"corner at the vertex count", facesAt + 4, 8},
        {"negative corner", facesAt + 52 * 5 + 8, -1},
        {"101 line segments", linesAt, 101},
        {"negative line segments", linesAt, -2},
        {"segment past the vertices", linesAt + 4 + 4, 8},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<uint8_t> bytes = good;
        put_i32(bytes, k.at, k.value);
        const std::string path = write_bytes("bad.obj", bytes);
        // The log keeps growing over the cases, so its state is taken before each read and exactly
        // one more message is expected afterwards.
        const std::string before = log();
        obj_3d m;
        EXPECT_EQ(m.read_file(path.c_str()), -1);
        // A refused file leaves nothing behind, not even the parts before the bad value. This
        // differs from a file that merely ends early, which keeps its whole records.
        EXPECT_EQ(m.vertexCount, 0);
        EXPECT_EQ(m.faceCount, 0);
        EXPECT_EQ(m.textureSlotCount, 0);
        EXPECT_EQ(m.lineSegmentCount, 0);
        EXPECT_EQ(count_of(log(), "Object file refused"),
                  count_of(before, "Object file refused") + 1);

        // The file constructor gives an empty model with the default room.
        obj_3d fromFile(path.c_str());
        EXPECT_EQ(fromFile.vertexCount, 0);
        EXPECT_EQ(fromFile.faceCount, 0);
        EXPECT_EQ(fromFile.heldSurfaceCount, 0);
        EXPECT_GT(fromFile.vertexCapacity, 0);
    }

    // An older file with 101 segments after its faces.
    ObjFileContent older = c;
    older.newer = false;
    // Without segments the encoded file ends right after the faces, so the records appended below
    // are the first the reader meets. All-zero records are valid, as both ends are vertex 0, and
    // only their number can cause a refusal.
    older.lines.clear();
    std::vector<uint8_t> bytes = obj_file_encode(older);
    for (int i = 0; i < 101; ++i)
        bytes.insert(bytes.end(), 12, 0);
    obj_3d m;
    EXPECT_EQ(m.read_file(write_bytes("older101.obj", bytes).c_str()), -1);
    EXPECT_EQ(m.vertexCount, 0);
    // Taking one 12-byte record off leaves 100 segments, the largest number accepted. The same
    // model object is read into again, which shows that a refusal does not spoil it for a later
    // read.
    bytes.resize(bytes.size() - 12);
    EXPECT_EQ(m.read_file(write_bytes("older100.obj", bytes).c_str()), 0);
    EXPECT_EQ(m.lineSegmentCount, 100);
}

TEST_F(ObjFile, AFileEndingEarlyKeepsWhatWasRead) {
    ObjFileContent c = cube_content(40, 0, false);
    c.textures = {"a.pcx", "b.pcx", "c.pcx"};
    const std::vector<uint8_t> good = obj_file_encode(c);
    // Three names of 50 bytes lie between the header and the palette here, so the vertices start
    // 100 bytes later than with one name.
    const size_t vertsAt = 34 + 150 + 768;
    const size_t facesAt = vertsAt + 12 * 8;

    // Only whole records count. 34 + 60 ends 10 bytes into the second name, which then stays empty
    // although the header has already set three slots. 12 * 5 + 7 leaves five vertices and drops
    // the started sixth, and 52 * 4 + 30 leaves four faces.
    struct Case {
        const char* name;
        size_t length;
        int32_t slots, vertices, faces;
        const char* secondName;
    } cases[] = {
        {"in the second name", 34 + 60, 3, 0, 0, ""},
        {"in the vertices", vertsAt + 12 * 5 + 7, 3, 5, 0, "b.pcx"},
        {"in the faces", facesAt + 52 * 4 + 30, 3, 8, 4, "b.pcx"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string path =
            write_bytes("short.obj", std::vector<uint8_t>(good.begin(), good.begin() + k.length));
        obj_3d m;
        EXPECT_EQ(m.read_file(path.c_str()), -1);
        EXPECT_EQ(m.textureSlotCount, k.slots);
        EXPECT_EQ(m.vertexCount, k.vertices);
        EXPECT_EQ(m.faceCount, k.faces);
        EXPECT_STREQ(m.textures[1].name, k.secondName);
        EXPECT_EQ(m.fileName[0], '\0'); // stored only on success
    }
}

TEST_F(ObjFile, MissingOrForeignFilesGiveEmptyModelsAndPeeksMinusOne) {
    ObjFileContent c = cube_content(40, 0, false);
    const std::string good = write_obj("good.obj", c);
    std::vector<uint8_t> foreign = obj_file_encode(c);
    // Byte 11 lies in the part of the header by which a file is recognised. The rest of the file
    // is intact, so this one byte alone makes the reader and both peeks turn it down.
    foreign[11] = 'X';
    const std::string paths[] = {folder + "/missing.obj", write_bytes("short.obj", {'P', 'r', 'o'}),
                                 write_bytes("foreign.obj", foreign)};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(obj_file_vertex_count(path.c_str()), -1);
        EXPECT_EQ(obj_file_face_count(path.c_str()), -1);
        obj_3d m(path.c_str());
        EXPECT_EQ(m.vertexCount, 0);
        EXPECT_EQ(m.faceCapacity, OBJ_DEFAULT_FACE_CAPACITY);
        EXPECT_EQ(m.vertexCapacity, OBJ_DEFAULT_VERTEX_CAPACITY);
        EXPECT_EQ(m.fileName[0], '\0');
    }
    EXPECT_EQ(obj_file_vertex_count(good.c_str()), 8);
    EXPECT_EQ(obj_file_face_count(good.c_str()), 12);
    obj_3d m(good.c_str());
    // A file that reads well gives a model with room for exactly its own counts, while the failed
    // ones above get the default capacities.
    EXPECT_EQ(m.vertexCapacity, 8);
    EXPECT_EQ(m.faceCapacity, 12);
    expect_geometry(m, c);
}

// ---- textures of the file constructor ----

class ObjFileTextures : public ObjTest {
protected:
    void SetUp() override {
        ObjTest::SetUp();
        open_recording();
        // The pictures have different widths, 16 and 32, because the texel scale of a slot follows
        // the width and the tests tell the slots apart by it.
        pictureA = write_picture8("a.pcx", 16, 16, [](int x, int) { return x; });
        pictureB = write_picture8("b.pcx", 32, 8, [](int, int y) { return y; });
    }
    // The file name is fixed, so a test can have only one such model file at a time and a second
    // call replaces the first.
    std::string model_with(uint8_t mode, const std::vector<std::string>& names) {
        ObjFileContent c = cube_content(10, 0, false);
        c.textureMode = mode;
        c.textures = names;
        return write_obj("textured.obj", c);
    }
    // A successful find adds a user, which is given back at once so the helper leaves the counts
    // as they were. The result is good only for comparing pointers, or for use while something
    // else holds the surface. It is null when the picture is not loaded.
    TextureWrapper* invalid_picture() {
        TextureWrapper* s = SurfaceHandler::find(INVALID_PICTURE_NAME);
        if (s) SurfaceHandler::release(s);
        return s;
    }
    std::string pictureA, pictureB;
};

TEST_F(ObjFileTextures, TextureModeAndAlphaSettingChooseLoaderMarksAndRenderMode) {
    // Mode 1 chooses mipmaps whatever the alpha setting is. Modes 0 and 2 choose alpha if the
    // setting is on, and everything else is drawn plainly. Five mip levels belong to a 16 by 16
    // picture: 16, 8, 4, 2 and 1.
    struct Case {
        const char* name;
        uint8_t mode;
        uint8_t alphaTextures;
        int32_t renderMode;
        float value;
        int32_t mipLevels; // of the .pcx surface
        uint8_t mipmapped;
    } cases[] = {
        {"mip row", 1, 0, OBJ_RENDER_ALPHA_MIP, 0.0f, 5, 1},
        {"mip row, alpha on", 1, 1, OBJ_RENDER_ALPHA_MIP, 0.0f, 5, 1},
        {"alpha row, mode 2", 2, 1, OBJ_RENDER_ALPHA, 0.5f, 1, 1},
        {"alpha row, mode 0", 0, 1, OBJ_RENDER_ALPHA, 0.5f, 1, 1},
        {"plain, alpha off", 2, 0, OBJ_RENDER_OPAQUE, 0.0f, 1, 0},
        {"plain, mode 3", 3, 1, OBJ_RENDER_OPAQUE, 0.0f, 1, 0},
        {"plain, mode 9", 9, 1, OBJ_RENDER_OPAQUE, 0.0f, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        g_settings->AlphaTextures = k.alphaTextures;
        const std::string sprite = folder + "/missing.SPR";
        // The order matters: b.pcx comes last so that its palette is the one left in the model,
        // and the missing sprite stands between two good pictures to show that later slots are
        // still loaded.
        const std::string path = model_with(k.mode, {pictureA, sprite, pictureB});
        {
            // The model lives in its own block so that it is destroyed before the cache is asked
            // below. A surface still held from one case would be found again by the next one, with
            // the mip levels of the wrong mode.
            obj_3d m(path.c_str());
            ASSERT_EQ(m.textureSlotCount, 3);
            ASSERT_EQ(m.heldSurfaceCount, 3);
            EXPECT_EQ(m.renderMode, k.renderMode);
            EXPECT_EQ(m.renderModeValue, k.value);
            TextureWrapper* a = m.heldSurfaces[0];
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->mipLevels, k.mipLevels);
            EXPECT_EQ(a->mipmapped, k.mipmapped);
            EXPECT_EQ(m.textures[0].image, a->picture);
            EXPECT_EQ(m.textures[0].texelScale, 16);
            EXPECT_EQ(m.textures[2].texelScale, 32);
            EXPECT_EQ(m.textures[1].ownedImage, 0);
            // A sprite name in capitals that is no sprite shows the invalid picture.
            EXPECT_EQ(m.heldSurfaces[1], invalid_picture());
            // The palette of the last texture loaded (b.pcx: entry i = i, 255 - i, 3 i).
            EXPECT_EQ(m.palette[3 * 10 + 1], 245);
        }
        // The model's users are given back.
        EXPECT_EQ(SurfaceHandler::find(pictureA.c_str()), nullptr);
    }
}

TEST_F(ObjFileTextures, AnAlphaTextureNotInItsOwnFormatReloadsEveryTexturePlainly) {
    g_settings->AlphaTextures = 1;
    // b.pcx is already cached as a surface without its own format.
    TextureWrapper* b = SurfaceHandler::load(pictureB.c_str(), nullptr, 0, 0, 0, 0, 1, 1);
    ASSERT_NE(b, nullptr);
    // The mark is cleared after loading, and the test's user keeps the surface cached. The model
    // then finds this very surface when it loads slot 1 for alpha drawing, after slot 0 has
    // already been loaded that way.
    b->ownFormat = 0;
    const std::string path = model_with(2, {pictureA, pictureB});
    {
        obj_3d m(path.c_str());
        EXPECT_EQ(m.textureSlotCount, 2);
        // Two surfaces and not three or four: what the first attempt loaded is dropped before the
        // plain loading begins.
        EXPECT_EQ(m.heldSurfaceCount, 2);
        // The fallback also changes the texture mode in the model block from 2 to 3, one of the
        // modes that load plainly even with alpha textures on.
        EXPECT_EQ(m.modelBlock[3], 3);
        EXPECT_EQ(m.renderMode, OBJ_RENDER_OPAQUE);
        EXPECT_EQ(m.renderModeValue, 0.0f);
        EXPECT_EQ(m.heldSurfaces[1], b);
        EXPECT_STREQ(m.textures[0].name, pictureA.c_str());
    }
    // Only the test's own user of b is left.
    TextureWrapper* again = SurfaceHandler::find(pictureB.c_str());
    EXPECT_EQ(again, b);
    // Two users are given back, one from the find above and one from the load at the start. If
    // either loading attempt of the model had left a user behind, the surface would still be found
    // afterwards.
    SurfaceHandler::release(again);
    SurfaceHandler::release(b);
    EXPECT_EQ(SurfaceHandler::find(pictureB.c_str()), nullptr);
    EXPECT_EQ(SurfaceHandler::find(pictureA.c_str()), nullptr);
}

// A model made from a file's bytes read once is the model the file gives,
// field by field, for a rich file of each version, a textured one and
// damaged ones; the bytes serve many copies alike.
TEST_F(ObjFileTextures, AModelFromBytesReadOnceIsTheModelOfTheFile) {
    g_settings->AlphaTextures = 1;
    std::vector<uint8_t> foreign = obj_file_encode(cube_content(40, 0, false));
    foreign[11] = 'X';
    // A face corner at the vertex count: the file is refused.
    std::vector<uint8_t> refused = obj_file_encode(cube_content(20, 0, false));
    put_i32(refused, 34 + 50 + 768 + 12 * 8 + 4, 8);
    const std::string paths[] = {write_obj("rich-old.obj", rich_content(false)),
                                 write_obj("rich-new.obj", rich_content(true)),
                                 model_with(1, {pictureA, pictureB}),
                                 write_bytes("refused.obj", refused),
                                 write_bytes("foreign.obj", foreign),
                                 write_bytes("short.obj", {'P', 'r', 'o'}),
                                 folder + "/missing.obj"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        std::vector<uint8_t> bytes;
        // The result tells whether the file could be read, not whether it holds a model: the
        // refused, foreign and three-byte files count as read, and only the missing one does not.
        EXPECT_EQ(obj_file_bytes(path.c_str(), &bytes), path.find("missing") == std::string::npos);
        obj_3d file(path.c_str());
        // The second round makes a model from the same bytes again, which would show if the first
        // had changed them.
        for (int copy = 0; copy < 2; ++copy) {
            obj_3d m(bytes, path.c_str());
            EXPECT_EQ(m.vertexCapacity, file.vertexCapacity);
            EXPECT_EQ(m.faceCapacity, file.faceCapacity);
            // The counts are asserted first because they give the lengths of the memory compares
            // that follow, and both models must have that many records.
            ASSERT_EQ(m.vertexCount, file.vertexCount);
            ASSERT_EQ(m.faceCount, file.faceCount);
            EXPECT_EQ(std::memcmp(m.vertices, file.vertices, sizeof(obj_vertex) * m.vertexCount),
                      0);
            EXPECT_EQ(std::memcmp(m.faces, file.faces, sizeof(obj_face) * m.faceCount), 0);
            EXPECT_EQ(std::memcmp(m.palette, file.palette, sizeof m.palette), 0);
            EXPECT_EQ(std::memcmp(m.modelBlock, file.modelBlock, sizeof m.modelBlock), 0);
            ASSERT_EQ(m.lineSegmentCount, file.lineSegmentCount);
            EXPECT_EQ(std::memcmp(m.lineSegments, file.lineSegments,
                                  sizeof(obj_line_segment) * m.lineSegmentCount),
                      0);
            EXPECT_EQ(m.extraHeaderValue, file.extraHeaderValue);
            EXPECT_EQ(std::memcmp(m.extraHeaderGroups, file.extraHeaderGroups,
                                  sizeof m.extraHeaderGroups),
                      0);
            for (int n = 0; n < 3; ++n)
                EXPECT_TRUE(same_triangles(list_of(m, n), list_of(file, n))) << n;
            EXPECT_STREQ(m.fileName, file.fileName);
            EXPECT_EQ(m.renderMode, file.renderMode);
            EXPECT_EQ(m.renderModeValue, file.renderModeValue);
            ASSERT_EQ(m.textureSlotCount, file.textureSlotCount);
            ASSERT_EQ(m.heldSurfaceCount, file.heldSurfaceCount);
            for (int32_t t = 0; t < m.textureSlotCount; ++t) {
                EXPECT_STREQ(m.textures[t].name, file.textures[t].name) << t;
                // The surfaces are equal as pointers, since the model from the file is still alive
                // and keeps them cached while the other one loads the same names.
                EXPECT_EQ(m.heldSurfaces[t], file.heldSurfaces[t]) << t;
                EXPECT_EQ(m.textures[t].texelScale, file.textures[t].texelScale) << t;
            }
        }
    }
    EXPECT_EQ(SurfaceHandler::find(pictureA.c_str()), nullptr);
}

} // namespace
