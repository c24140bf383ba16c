#pragma once
// Shared pieces of the part-tree tests: small object files and scripts
// written into the test folder through the game's own writers, and a reader
// of debug.log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/debug_log.h"
#include "obj_3d_test_util.h"
#include "render/hier_obj.h"
#include "render/hier_script_writer.h"

namespace hier_test {

// A model of n vertices spread over the three axes (vertex i at
// (base + 7i, -(2 + 3i), 5 - 2i)) and a fan of triangles over them.
inline ObjFileContent spread_model(int32_t n, int32_t base) {
    ObjFileContent c;
    for (int32_t i = 0; i < n; ++i)
        c.vertices.push_back({base + 7 * i, -(2 + 3 * i), 5 - 2 * i});
    for (int32_t i = 1; i + 1 < n; ++i)
        c.faces.push_back(obj_face_make(0, i, i + 1, -1));
    return c;
}

inline HierScriptKey key(int t, int a, int b = 0, int c = 0) {
    return hier_script_key(t, a, b, c);
}

inline HierScriptMove move(int32_t number, const std::string& name, int32_t length, int32_t next) {
    HierScriptMove m;
    m.number = number;
    m.name = name;
    m.length = length;
    m.next = next;
    return m;
}

class HierTest : public obj_test::ObjTest {
protected:
    // Writes a spread model and returns its path.
    std::string model(const std::string& name, int32_t vertices = 40, int32_t base = 0) {
        return write_obj(name, spread_model(vertices, base));
    }
    // A part line of the structure.
    HierScriptPart part(int depth, const std::string& path, int32_t joint, int32_t number,
                        int32_t a1 = 0, int32_t a2 = 0, int32_t a3 = 0) {
        HierScriptPart p;
        p.depth = depth;
        p.model = path;
        p.jointVertex = joint;
        p.a1 = a1;
        p.a2 = a2;
        p.a3 = a3;
        p.number = number;
        return p;
    }
    std::string write_script(const std::string& name, const HierScript& script) {
        const std::string path = folder + "/" + name;
        EXPECT_EQ(hier_script_write(path, script), 0);
        return path;
    }
    std::string write_text(const std::string& name, const std::string& text) {
        return write_bytes(name, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // A one-part script with the given moves.
    std::string one_part_script(const std::string& name, const std::vector<HierScriptMove>& moves) {
        HierScript s;
        s.parts.push_back(part(0, model("one.obj", 4), 0, 0));
        s.moves = moves;
        return write_script(name, s);
    }
    std::string log_text() { return read_file_bytes(g_logPath); }
};

} // namespace hier_test
