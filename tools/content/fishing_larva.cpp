// The larva bait of the close-up: eight body segments in a chain, the head
// (part 0) at the origin and the body trailing along -y, so that the path
// angle turns it along the curl path and the yaw of its placement only rolls
// it about its own length. Each segment hangs at the centre of the rear end
// of the one before; the view bends the chain by the segment angles.
#include <cmath>
#include <string>
#include <vector>

#include "fishing_content.h"
#include "fishing_mesh.h"
#include "render/hier_script_writer.h"

namespace fishing_content {

namespace {

// Segment lengths follow the spacing of the segments along the curl path.
constexpr double kLength[LARVA_SEGMENTS] = {46, 37, 43, 89, 101, 98, 86, 50};
constexpr double kRadius[LARVA_SEGMENTS + 1] = {20, 30, 36, 40, 42, 42, 40, 34, 18};

std::string segment_path(int i) {
    return "gfx\\obj/bait/toukka_" + std::to_string(i) + ".obj";
}

// The twelve skins: variant letter r, w, g, b and freshness 0, 1, 2.
std::string texture_path(char variant, int fresh) {
    return std::string("gfx\\txt/bait/t") + variant + std::to_string(fresh) + "_tx.pcx";
}

int write_texture(const std::filesystem::path& root, char variant, int fresh) {
    Rgb c{};
    switch (variant) {
    case 'r':
        c = {205, 60, 55};
        break;
    case 'w':
        c = {240, 232, 200};
        break;
    case 'g':
        c = {130, 200, 90};
        break;
    default:
        c = {90, 140, 220};
        break;
    }
    // A bait that has been in the water loses its colour towards grey.
    const double keep = fresh == 2 ? 1.0 : fresh == 1 ? 0.75 : 0.5;
    SwatchTexture tex;
    for (int i = 0; i < 64; ++i) {
        const double shade = 0.75 + 0.25 * std::sin(kPi * i / 63.0);
        auto ch = [&](int v) {
            const double grey = 150;
            return static_cast<int>((v * keep + grey * (1 - keep)) * shade);
        };
        tex.set_colour(i, ch(c.r), ch(c.g), ch(c.b));
        tex.set_colour(64 + i, ch(c.r) * 3 / 4, ch(c.g) * 3 / 4, ch(c.b) * 3 / 4);
    }
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Darker rings at both ends of every segment.
            const bool ring = x < 5 || x > 58;
            tex.pixels[static_cast<size_t>(y) * 64 + x] = static_cast<uint8_t>((ring ? 64 : 0) + y);
        }
    return tex.write(root, texture_path(variant, fresh));
}

int write_segment(const std::filesystem::path& root, int i, int* joint) {
    MeshBuilder mesh({texture_path('r', 2)});
    std::vector<TubeStation> st;
    for (int k = 0; k <= 4; ++k) {
        const double f = k / 4.0;
        // Each segment swells a little in its middle.
        const double r = kRadius[i] + (kRadius[i + 1] - kRadius[i]) * f + 3 * std::sin(kPi * f);
        TubeStation s;
        s.centre = {0, -kLength[i] * f, 0};
        s.halfSide = r;
        s.halfUp = r;
        s.u = 63 * f;
        st.push_back(s);
    }
    TubeResult tube = add_tube(mesh, st, 10, {1, 0, 0}, {0, 0, 1}, 0, 63, true, false);
    // The rear cap's centre is the next segment's joint.
    *joint = close_tube_at_joint(mesh, tube, st, 10, 31);
    return mesh.write(root, segment_path(i));
}

} // namespace

int write_larva_model(const std::filesystem::path& root) {
    for (char v : {'r', 'w', 'g', 'b'})
        for (int f = 0; f <= 2; ++f)
            if (write_texture(root, v, f) != 0) return -1;
    HierScript script;
    int joint = 0;
    for (int i = 0; i < LARVA_SEGMENTS; ++i) {
        int next = -1;
        if (write_segment(root, i, &next) != 0) return -1;
        script.parts.push_back({i, segment_path(i), i == 0 ? 0 : joint, 0, 0, 0, i});
        joint = next;
    }
    // One still move; the view poses the segments itself.
    HierScriptMove still;
    still.number = 0;
    still.name = "PAIKALLAAN";
    still.length = 1000;
    still.next = 0;
    for (int i = 0; i < LARVA_SEGMENTS; ++i) {
        HierScriptKey a, b;
        b.time = 1000;
        still.slots.push_back({i, {a, b}});
    }
    script.moves = {still};
    return hier_script_write(game_file(root, LARVA_SCRIPT).string(), script);
}

} // namespace fishing_content
