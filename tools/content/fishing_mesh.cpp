/*
 * Builds triangle meshes and small palette textures in memory and hands them to writers for output
 * under a root folder. Callers add vertices to a MeshBuilder and pass the returned indices to the
 * face methods, which append to the same content until write() sends it out. The tube functions
 * sit on top of this: they turn a line of stations into rings of vertices and join neighbouring
 * rings with faces. Winding is worked out from a point inside the body, so callers need not order
 * their corners. SwatchTexture supplies the flat colour cells that colour_tube points its texture
 * coordinates at.
 */
#include "fishing_mesh.h"

#include <cmath>

#include "render/pcx.h"

namespace fishing_content {

namespace {

Vec3 sub(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 add(const Vec3& a, const Vec3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 mul(const Vec3& a, double k) {
    return {a.x * k, a.y * k, a.z * k};
}
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Rounds to the nearest whole unit, halves away from zero, so fine detail is lost: an offset of
// 0.6 becomes 1, while 0.4 falls back to 0.
int32_t to_unit(double v) {
    return static_cast<int32_t>(std::lround(v));
}

// A texel position as the face record keeps it: whole texels and 1/30000.
int32_t texel(double t) {
    // Clamped before the split, because the cast truncates towards zero and a negative input would
    // give a negative fraction. For example, 10.5 becomes whole 10 and fraction 15000.
    if (t < 0) t = 0;
    const int32_t whole = static_cast<int32_t>(t);
    const int32_t fraction = static_cast<int32_t>((t - whole) * 30000.0);
    return obj_texcoord(whole, fraction);
}

} // namespace

MeshBuilder::MeshBuilder(std::vector<std::string> textures) {
    content_.newer = true;
    content_.textures = std::move(textures);
    content_.textureMode = 3; // every texture loaded plainly, drawn opaque
}

// Equal positions are not merged; each call appends a vertex, and its index stays valid because
// nothing here removes or reorders vertices.
int MeshBuilder::vertex(const Vec3& p) {
    content_.vertices.push_back({to_unit(p.x), to_unit(p.y), to_unit(p.z)});
    return static_cast<int>(content_.vertices.size()) - 1;
}

// Gives back the rounded coordinates, not those passed to vertex(), so normals computed from it
// match the stored mesh. The index is not range checked.
Vec3 MeshBuilder::position(int index) const {
    const auto& v = content_.vertices[static_cast<size_t>(index)];
    return {static_cast<double>(v[0]), static_cast<double>(v[1]), static_cast<double>(v[2])};
}

// Orients the triangle so that its normal points away from `inside`. With corners (0,0,0),
// (1,0,0), (0,1,0) the normal is (0,0,1); an inside point of (0,0,1) makes the dot product -1, so
// b and c change places.
void MeshBuilder::face(int a, int b, int c, const Vec3& inside, const std::array<double, 6>& uv) {
    const Vec3 pa = position(a), pb = position(b), pc = position(c);
    const Vec3 normal = cross(sub(pb, pa), sub(pc, pa));
    const Vec3 centre = mul(add(add(pa, pb), pc), 1.0 / 3.0);
    std::array<double, 6> t = uv;
    if (dot(normal, sub(centre, inside)) < 0) {
        // The texture pairs of b and c must move with their corners, or the picture would be
        // mirrored on flipped faces. A triangle of zero area gives a dot product of 0 and keeps
        // its order.
        std::swap(b, c);
        std::swap(t[2], t[4]);
        std::swap(t[3], t[5]);
    }
    obj_face f = obj_face_make(a, b, c, 0);
    for (int k = 0; k < 3; ++k) {
        f.uv[k][0] = texel(t[static_cast<size_t>(2 * k)]);
        f.uv[k][1] = texel(t[static_cast<size_t>(2 * k + 1)]);
    }
    f.flags = OBJ_FACE_TWO_SIDED;
    content_.faces.push_back(f);
}

// Lays two one-sided triangles back to back, each with its own three vertices. The inside point is
// put first behind the normal and then in front of it, so the second triangle gets the opposite
// winding.
void MeshBuilder::sheet(int a, int b, int c, const std::array<double, 6>& uv) {
    const Vec3 pa = position(a), pb = position(b), pc = position(c);
    const Vec3 normal = cross(sub(pb, pa), sub(pc, pa));
    const Vec3 centre = mul(add(add(pa, pb), pc), 1.0 / 3.0);
    for (double side : {1.0, -1.0}) {
        const size_t first = content_.faces.size();
        face(vertex(pa), vertex(pb), vertex(pc), sub(centre, mul(normal, side)), uv);
        // face() appends exactly one face and marks it two-sided; the mark is cleared here because
        // the opposite triangle already covers the other side.
        content_.faces[first].flags = 0;
    }
}

void MeshBuilder::flat_face(int a, int b, int c, const Vec3& inside, double u, double v) {
    face(a, b, c, inside, {u, v, u, v, u, v});
}

void MeshBuilder::flat_fan(const std::vector<int>& ring, double u, double v) {
    if (ring.size() < 3) return;
    // A flat polygon: "inside" is a point off its plane, so the winding is
    // the same for every triangle of the fan.
    const Vec3 p0 = position(ring[0]);
    // The sum of the triangle normals gives one direction for the whole polygon, even if a single
    // triangle is degenerate.
    Vec3 normal{};
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
        const Vec3 n = cross(sub(position(ring[i]), p0), sub(position(ring[i + 1]), p0));
        normal = add(normal, n);
    }
    const Vec3 off = sub(p0, normal);
    for (size_t i = 1; i + 1 < ring.size(); ++i)
        flat_face(ring[0], ring[i], ring[i + 1], off, u, v);
}

int MeshBuilder::write(const std::filesystem::path& root, const std::string& gamePath) {
    return write_object_file(root, gamePath, content_);
}

// Adds vertices in a fixed order: the start centre if capped, the rings one after another, then
// the end centre if capped. Ring point k of station i is therefore rings[i] + k. Fewer than two
// stations or three segments adds nothing and returns an empty result.
TubeResult add_tube(MeshBuilder& mesh, const std::vector<TubeStation>& stations, int segments,
                    const Vec3& side, const Vec3& up, double vTop, double vBottom, bool capStart,
                    bool capEnd) {
    TubeResult result;
    const size_t n = stations.size();
    if (n < 2 || segments < 3) return result;
    if (capStart) result.startCentre = mesh.vertex(stations.front().centre);
    for (const TubeStation& s : stations) {
        result.rings.push_back(mesh.vertex_count());
        // A negative halfDown means the section is symmetrical and uses halfUp below as well.
        const double down = s.halfDown < 0 ? s.halfUp : s.halfDown;
        for (int k = 0; k < segments; ++k) {
            const double a = 2.0 * kPi * k / segments;
            const double c = std::cos(a), sn = std::sin(a);
            const double h = c >= 0 ? s.halfUp : down;
            mesh.vertex(add(s.centre, add(mul(up, c * h), mul(side, sn * s.halfSide))));
        }
    }
    // Texture row of ring point k: the top line at k = 0, the bottom line
    // half way round, the same rows on both sides.
    auto row = [&](int k) {
        // The remainder measures the distance from the top line either way round. With 10
        // segments, k = 3 and k = 7 both give 3 / 5 = 0.6, which is row 18.6 between rows 0 and
        // 31. k = segments gives 0, so the closing quad ends on the top row again.
        const double f =
            std::fabs(std::remainder(static_cast<double>(k), segments)) / (segments / 2.0);
        return vTop + (vBottom - vTop) * f;
    };
    for (size_t i = 0; i + 1 < n; ++i) {
        // The midpoint of the two centres lies within this stretch of tube, so face() turns its
        // sides outwards whichever way the stations run.
        const Vec3 inside = mul(add(stations[i].centre, stations[i + 1].centre), 0.5);
        for (int k = 0; k < segments; ++k) {
            const int k1 = (k + 1) % segments;
            const int a = result.rings[i] + k, b = result.rings[i] + k1;
            const int c = result.rings[i + 1] + k, d = result.rings[i + 1] + k1;
            const double u0 = stations[i].u, u1 = stations[i + 1].u;
            const double r0 = row(k), r1 = row(k + 1);
            mesh.face(a, b, d, inside, {u0, r0, u0, r1, u1, r1});
            mesh.face(a, d, c, inside, {u0, r0, u1, r1, u1, r0});
        }
    }
    // Fans the end from its centre vertex, reusing the ring's own vertices. The inside point lies
    // towards the neighbouring station, which makes the cap face out of the end.
    auto cap = [&](int centre, int ring, const TubeStation& s, const Vec3& inside) {
        for (int k = 0; k < segments; ++k)
            mesh.face(centre, ring + k, ring + (k + 1) % segments, inside,
                      {s.u, (vTop + vBottom) / 2, s.u, row(k), s.u, row(k + 1)});
    };
    if (capStart) {
        const Vec3 inside = mul(add(stations[0].centre, stations[1].centre), 0.5);
        cap(result.startCentre, result.rings.front(), stations.front(), inside);
    }
    if (capEnd) {
        result.endCentre = mesh.vertex(stations.back().centre);
        const Vec3 inside = mul(add(stations[n - 1].centre, stations[n - 2].centre), 0.5);
        cap(result.endCentre, result.rings.back(), stations.back(), inside);
    }
    return result;
}

// Closes the last ring onto a new vertex at the end centre and returns its index for use as a
// joint. The tube must come from add_tube with the same stations and segment count, since ring
// indices are computed from them.
int close_tube_at_joint(MeshBuilder& mesh, const TubeResult& tube,
                        const std::vector<TubeStation>& stations, int segments, double v) {
    const TubeStation& end = stations.back();
    const int joint = mesh.vertex(end.centre);
    for (int k = 0; k < segments; ++k)
        mesh.flat_face(joint, tube.rings.back() + k, tube.rings.back() + (k + 1) % segments,
                       stations[stations.size() - 2].centre, end.u, v);
    return joint;
}

// Takes the stations by value because it overwrites their u. Top and bottom rows are equal, so the
// whole tube samples a single point of the cell.
TubeResult colour_tube(MeshBuilder& mesh, std::vector<TubeStation> stations, int segments,
                       const Vec3& side, const Vec3& up, int cell, bool caps) {
    for (TubeStation& s : stations)
        s.u = SwatchTexture::cell_u(cell);
    return add_tube(mesh, stations, segments, side, up, SwatchTexture::cell_v(cell),
                    SwatchTexture::cell_v(cell), caps, caps);
}

SwatchTexture::SwatchTexture() {
    pixels.assign(static_cast<size_t>(size) * size, 0);
}

void SwatchTexture::set_colour(int index, int r, int g, int b) {
    palette[static_cast<size_t>(index)] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                           static_cast<uint8_t>(b)};
}

// Cells run eight to a row from the top left: cell 33 starts at x = 8, y = 32. The size checks in
// the loops cut off whatever would pass the right or bottom edge.
void SwatchTexture::fill_cell(int cell, int index) {
    const int x0 = (cell % 8) * 8, y0 = (cell / 8) * 8;
    for (int y = y0; y < y0 + 8 && y < size; ++y)
        for (int x = x0; x < x0 + 8 && x < size; ++x)
            pixels[static_cast<size_t>(y) * size + x] = static_cast<uint8_t>(index);
}

// Copies the palette and the pixel indices into an 8-bit image. Returns -1 if that image cannot be
// created, otherwise the result of write_picture.
int SwatchTexture::write(const std::filesystem::path& root, const std::string& gamePath) const {
    pcx image;
    if (image.create_virtual(size, size, "swatch", 8) != 0) return -1;
    for (int i = 0; i < 256; ++i) {
        const auto& c = palette[static_cast<size_t>(i)];
        set_palette_entry(image, i, {c[0], c[1], c[2]});
    }
    for (size_t i = 0; i < pixels.size(); ++i)
        image.pixels[i] = pixels[i];
    return write_picture(root, gamePath, image);
}

} // namespace fishing_content
