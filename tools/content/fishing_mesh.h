#pragma once
// Small building blocks of the ice-hole view's models: a mesh builder over
// the object-file writer, lofted tubes, and swatch textures written as the
// game's 8-bit pictures.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content_common.h"

// Tool-internal names of the fishing generators.
namespace fishing_content {

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// Builds one object file. Every face but a sheet's is two-sided and wound
// so that its normal points away from the hint point given with it, so that
// lighting sees the outside whatever the culling order of the view.
class MeshBuilder {
public:
    explicit MeshBuilder(std::vector<std::string> textures);

    int vertex(const Vec3& p);
    int vertex_count() const { return static_cast<int>(content_.vertices.size()); }
    Vec3 position(int index) const;
    // A face over three vertices with texture coordinates in texels; the
    // winding is chosen so that the normal points away from inside.
    void face(int a, int b, int c, const Vec3& inside, const std::array<double, 6>& uv);
    // The same with one texel position for all three corners (a flat colour).
    void flat_face(int a, int b, int c, const Vec3& inside, double u, double v);
    // A two-sided flat polygon fan over the given vertices in one colour.
    void flat_fan(const std::vector<int>& ring, double u, double v);
    // A thin sheet (a fin) over three vertices, lit on whichever side the
    // view sees: a one-sided face for each side on its own copies of the
    // corners, each with its own normal. (One two-sided face has one normal,
    // so one of its sides would always be lit as facing away.)
    void sheet(int a, int b, int c, const std::array<double, 6>& uv);

    ObjFileContent& content() { return content_; }
    // Writes the object file under root at the game path; 0 or -1.
    int write(const std::filesystem::path& root, const std::string& gamePath);

private:
    ObjFileContent content_;
};

// A closed tube along a polyline of stations: each station a centre, two
// half sizes across the tube (first along `side`, second along `up`) and a
// texture row. Rings are `segments` points; both ends closed by fans. The
// ring point k sits at angle 2 pi k / segments from the `up` direction.
struct TubeStation {
    Vec3 centre;
    double halfSide = 0, halfUp = 0, halfDown = -1; // halfDown < 0: same as halfUp
    double u = 0;                                   // texture column of the ring
};
// Returns the index of each ring's first vertex; the end caps add a centre
// vertex for each end (first and last vertex of the tube).
struct TubeResult {
    int startCentre = -1, endCentre = -1;
    std::vector<int> rings;
};
TubeResult add_tube(MeshBuilder& mesh, const std::vector<TubeStation>& stations, int segments,
                    const Vec3& side, const Vec3& up, double vTop, double vBottom, bool capStart,
                    bool capEnd);
// Closes the tube's last ring by a fan round a new vertex at the last
// station's centre, in one colour (the last station's column, row v), and
// returns that vertex: the joint of the part that follows.
int close_tube_at_joint(MeshBuilder& mesh, const TubeResult& tube,
                        const std::vector<TubeStation>& stations, int segments, double v);

// A texture of 8 x 8 texel colour cells (cell index row by row), optionally
// over a painted area: pixels are palette indices.
struct SwatchTexture {
    int size = 64;
    std::vector<uint8_t> pixels; // size x size
    std::array<std::array<uint8_t, 3>, 256> palette{};
    SwatchTexture();
    void set_colour(int index, int r, int g, int b);
    void fill_cell(int cell, int index); // 8 x 8 cells
    static double cell_u(int cell) { return (cell % 8) * 8 + 4; }
    static double cell_v(int cell) { return (cell / 8) * 8 + 4; }
    int write(const std::filesystem::path& root, const std::string& gamePath) const;
};

const Vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};

// A tube in the flat colour of one swatch cell, closed at both ends when
// caps is set.
TubeResult colour_tube(MeshBuilder& mesh, std::vector<TubeStation> stations, int segments,
                       const Vec3& side, const Vec3& up, int cell, bool caps = true);

} // namespace fishing_content
