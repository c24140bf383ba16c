// obj_3d: baked ground shadows (a textured quad under the model whose texels
// are cast by rays through the model's faces, cached as picture files in the
// data cache folder) and the flattening shadow matrix.

#include "render/obj_3d_shadow.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "core/atomic_file.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/sha1.h"
#include "render/pcx.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

namespace {

// Numbers the in-memory shadow images "SHADOW%d".
std::atomic<int32_t> g_shadowNumber{0};

// Colour of every palette entry of a shadow texture: a dark blue.
constexpr uint8_t SHADOW_BLUE = 111;
constexpr float SHADOW_RENDER_VALUE = 0.09375f;

struct Vec3 {
    double x, y, z;
};

Vec3 operator-(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 to_vec(const obj_vertex& v) {
    return {double(v.x), double(v.y), double(v.z)};
}

// A face prepared for the ray tests.
struct ShadowFace {
    Vec3 a, e1, e2, m;
    double md;                   // m . d
    double d00, d01, d11, denom; // for the coordinates in the face's plane
    const pcx* image;
    double uv[3][2];
};

// A texture coordinate as texels: whole texels plus the fraction in
// 1/30000 texel; negative values are 0.
double texel_coordinate(int32_t c) {
    if (c < 0) return 0.0;
    const uint32_t u = static_cast<uint32_t>(c);
    return static_cast<double>(u & 0xFFFFu) + static_cast<double>(u >> 16) / 30000.0;
}

// Whether the texel of the image at (u, v) stops light.
bool opaque_texel(const pcx& image, double u, double v) {
    if (!(u >= 0.0 && v >= 0.0 && u < image.width && v < image.height)) return false;
    const uint8_t* pixels = image.data();
    if (!pixels) return false;
    const int64_t at = static_cast<int64_t>(v) * image.width + static_cast<int64_t>(u);
    if (at >= image.pixel_count()) return false;
    switch (image.bits) {
    case 8:
        return pixels[at] != GROUND_SHADOW_CLEAR;
    case 16:
        if (image.format != PCX_FORMAT_ARGB1555) return false;
        return (pixels[at * 2 + 1] & 0x80) != 0;
    case 32:
        return pixels[at * 4 + 3] != 0;
    default:
        return false;
    }
}

// A shadow image of the computed texels in its texture form: ARGB4444 over a
// dark-blue palette whose index rows give the alpha (192: 3 of 15, 254: clear).
std::unique_ptr<pcx> shadow_texture_from_texels(const pcx& texels, const char* name) {
    auto image = std::make_unique<pcx>();
    if (image->create_virtual(texels.width, texels.height, name, 16) != 0 || !texels.data())
        return nullptr;
    image->format = PCX_FORMAT_ARGB4444;
    for (auto& entry : image->palette) {
        entry[0] = 0;
        entry[1] = 0;
        entry[2] = SHADOW_BLUE;
    }
    const uint32_t colour = SHADOW_BLUE >> 4; // red and green are 0
    for (int64_t i = 0; i < texels.pixel_count(); ++i) {
        const uint32_t alpha =
            image->palette_alpha(texels.data()[i], PCX_ALPHA_ROWS, PCX_FORMAT_ARGB4444);
        image->set_pixel_at(i, std::min<uint32_t>(alpha, 15) << 12 | colour);
    }
    return image;
}

} // namespace

std::unique_ptr<pcx> ground_shadow_read_cache(const std::string& path, int32_t s) {
    if (!file_exists(path.c_str())) return nullptr;
    pcx texels;
    if (!texels.load(path.c_str()) || texels.bits != 8 || texels.width != s || texels.height != s)
        return nullptr;
    for (int64_t i = 0; i < texels.pixel_count(); ++i) {
        const uint8_t t = texels.data()[i];
        if (t != GROUND_SHADOW_TEXEL && t != GROUND_SHADOW_CLEAR) return nullptr;
    }
    auto image = std::make_unique<pcx>();
    for (auto& entry : image->palette) {
        entry[0] = 0;
        entry[1] = 0;
        entry[2] = SHADOW_BLUE;
    }
    if (!image->load_converted(path.c_str(), PCX_ALPHA_ROWS, false) || image->width != s ||
        image->height != s)
        return nullptr;
    return image;
}

namespace {

// Writes the computed texels as the cache file: a temporary file first,
// synced and renamed over the old one. 0 or -1 (the temporary file removed).
int write_cached_shadow(const pcx& texels, const std::string& tmpPath, const std::string& datPath) {
    if (texels.write(tmpPath.c_str()) != 0 ||
        atomic_replace_file(tmpPath.c_str(), datPath.c_str()) != 0) {
        std::remove(tmpPath.c_str());
        return -1;
    }
    return 0;
}

} // namespace

std::string ground_shadow_cache_path(const char* modelFile, int32_t heading, int32_t n,
                                     const char* extension) {
    std::string base;
    path_split_name_ext(modelFile ? modelFile : "", &base, nullptr);
    // Same-named models of different folders differ in their full path.
    const std::string fullPath = resolve_content_path(modelFile ? modelFile : "");
    SHA1 sha;
    const std::string digest = std::string(sha.hexDigestOfText(fullPath.c_str())).substr(0, 8);
    char tail[64];
    std::snprintf(tail, sizeof tail, "_%s_%d_%d_%d%s", digest.c_str(), heading, 0, n,
                  extension ? extension : "");
    return data_cache_path() + "/" + base + tail;
}

void ground_shadow_corners(const obj_3d& model, obj_vertex corners[4]) {
    int32_t height = 0, radius = 0;
    model.get_height_and_radius(&height, &radius);
    const int64_t extent = std::max<int64_t>(height, int64_t{radius} * 2);
    const int32_t e = static_cast<int32_t>(std::min<int64_t>(extent, INT32_MAX));
    corners[0] = obj_vertex{e, 0, radius};
    corners[1] = obj_vertex{e, 0, -radius};
    corners[2] = obj_vertex{-radius, 0, -radius};
    corners[3] = obj_vertex{-radius, 0, radius};
}

void ground_shadow_compute(const obj_3d& model, const obj_vertex corners[4], int32_t s,
                           pcx* image) {
    if (!image || s < 1 || image->bits != 8 || image->width != s || image->height != s ||
        !image->data())
        return;

    // The light direction is fixed: a point at height h throws its shadow h
    // units towards +x.
    const Vec3 d{1.0, 1.0, 0.0};
    std::vector<ShadowFace> faces;
    faces.reserve(static_cast<size_t>(std::max(model.faceCount, 0)));
    for (int32_t f = 0; f < model.faceCount; ++f) {
        const obj_face& face = model.faces[f];
        bool inside = true;
        for (int32_t c : face.corner)
            inside = inside && c >= 0 && c < model.vertexCount;
        if (!inside) continue;
        const pcx* texture = face.slot >= 0 && face.slot < model.textureSlotCount
                                 ? model.textures[face.slot].image
                                 : nullptr;
        if (!texture) continue; // an untextured face never counts
        ShadowFace sf;
        sf.a = to_vec(model.worldVertices[face.corner[0]]);
        sf.e1 = to_vec(model.worldVertices[face.corner[1]]) - sf.a;
        sf.e2 = to_vec(model.worldVertices[face.corner[2]]) - sf.a;
        sf.m = cross(sf.e1, sf.e2);
        sf.md = dot(sf.m, d);
        if (std::fabs(sf.md) <= 0.0001) continue;
        sf.d00 = dot(sf.e1, sf.e1);
        sf.d01 = dot(sf.e1, sf.e2);
        sf.d11 = dot(sf.e2, sf.e2);
        sf.denom = sf.d00 * sf.d11 - sf.d01 * sf.d01;
        if (sf.denom == 0.0) continue;
        sf.image = texture;
        for (int k = 0; k < 3; ++k) {
            sf.uv[k][0] = texel_coordinate(face.uv[k][0]);
            sf.uv[k][1] = texel_coordinate(face.uv[k][1]);
        }
        faces.push_back(sf);
    }

    const Vec3 c0 = to_vec(corners[0]);
    const Vec3 across = to_vec(corners[1]) - c0; // along a row (columns i)
    const Vec3 down = to_vec(corners[3]) - c0;   // along the rows j
    uint8_t* out = image->data();
    std::fill(out, out + static_cast<int64_t>(s) * s, GROUND_SHADOW_CLEAR);
    // A texel is cast when the ray from its centre meets an opaque texel of
    // any face; a face can only cast the texels under the ground outline of
    // its corners (each carried down along the light to y = 0), so only
    // those are tried, with a margin for rounding.
    const double det = across.x * down.z - across.z * down.x;
    for (const ShadowFace& f : faces) {
        int32_t i0 = 0, i1 = s - 1, j0 = 0, j1 = s - 1;
        if (det != 0.0) {
            double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
            const Vec3 ends[3] = {f.a,
                                  {f.a.x + f.e1.x, f.a.y + f.e1.y, f.a.z + f.e1.z},
                                  {f.a.x + f.e2.x, f.a.y + f.e2.y, f.a.z + f.e2.z}};
            for (const Vec3& v : ends) {
                const double gx = v.x - v.y * d.x / d.y - c0.x, gz = v.z - c0.z;
                const double fi = (gx * down.z - gz * down.x) / det;
                const double fj = (across.x * gz - across.z * gx) / det;
                lo[0] = std::min(lo[0], fi * s), hi[0] = std::max(hi[0], fi * s);
                lo[1] = std::min(lo[1], fj * s), hi[1] = std::max(hi[1], fj * s);
            }
            const auto first = [s](double v) {
                return static_cast<int32_t>(std::clamp(std::floor(v) - 2.0, 0.0, double(s)));
            };
            const auto last = [s](double v) {
                return static_cast<int32_t>(std::clamp(std::ceil(v) + 2.0, -1.0, s - 1.0));
            };
            if (!(std::isfinite(lo[0]) && std::isfinite(hi[0]) && std::isfinite(lo[1]) &&
                  std::isfinite(hi[1])))
                continue;
            i0 = first(lo[0]), i1 = last(hi[0]), j0 = first(lo[1]), j1 = last(hi[1]);
        }
        for (int32_t j = j0; j <= j1; ++j) {
            const double fj = (j + 0.5) / s;
            for (int32_t i = i0; i <= i1; ++i) {
                uint8_t& texel = out[static_cast<int64_t>(j) * s + i];
                if (texel == GROUND_SHADOW_TEXEL) continue;
                const double fi = (i + 0.5) / s;
                const Vec3 p{c0.x + across.x * fi + down.x * fj, 0.0,
                             c0.z + across.z * fi + down.z * fj};
                const double t = dot(f.m, f.a - p) / f.md;
                const Vec3 hit{p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
                const Vec3 w = hit - f.a;
                const double d20 = dot(w, f.e1);
                const double d21 = dot(w, f.e2);
                const double beta = (f.d11 * d20 - f.d01 * d21) / f.denom;
                const double gamma = (f.d00 * d21 - f.d01 * d20) / f.denom;
                if (!(beta >= 0.0 && gamma >= 0.0 && gamma <= 1.0 && beta <= 1.0 - gamma)) continue;
                const double u = f.uv[0][0] + beta * (f.uv[1][0] - f.uv[0][0]) +
                                 gamma * (f.uv[2][0] - f.uv[0][0]);
                const double v = f.uv[0][1] + beta * (f.uv[1][1] - f.uv[0][1]) +
                                 gamma * (f.uv[2][1] - f.uv[0][1]);
                if (opaque_texel(*f.image, u, v)) texel = GROUND_SHADOW_TEXEL;
            }
        }
    }
}

obj_3d* obj_3d::make_ground_shadow(int32_t heading, uint8_t n) {
    const int32_t exponent = std::min<int32_t>(n, GROUND_SHADOW_MAX_EXPONENT);
    const int32_t s = 1 << exponent;

    obj_vertex corners[4];
    ground_shadow_corners(*this, corners);
    obj_3d* shadow = new (std::nothrow) obj_3d(10);
    if (!shadow) return nullptr;
    char shadowName[32];
    std::snprintf(shadowName, sizeof shadowName, "SHADOW%d", g_shadowNumber.fetch_add(1));
    for (const obj_vertex& c : corners)
        shadow->add_vertex(c.x, c.y, c.z);
    shadow->place(0, 0, 0, 0.0f, 0.0f, 0.0f);

    // Models built in code have no file to name a cache after; neither is a
    // model whose cache flag is clear cached.
    const bool cached = cacheFlag != 0 && fileName[0] != '\0';
    std::string datPath, tmpPath;
    if (cached) {
        datPath = ground_shadow_cache_path(fileName, heading, exponent, ".dat");
        // A temporary name of this writer's own: threads making the same
        // shadow at once never write into one file.
        tmpPath = atomic_temp_path(datPath.c_str());
    }

    TextureWrapper* surface = nullptr;
    if (cached) {
        std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
        surface = SurfaceHandler::find(datPath.c_str());
    }
    if (!surface) {
        std::unique_ptr<pcx> image;
        if (cached) image = ground_shadow_read_cache(datPath, s);
        if (!image) {
            pcx texels;
            texels.create_virtual(s, s, shadowName, 8);
            ground_shadow_compute(*this, corners, s, &texels);
            if (cached && write_cached_shadow(texels, tmpPath, datPath) == 0)
                image = ground_shadow_read_cache(datPath, s);
            // Not cached, or the cache could not be written: the texels in
            // memory still make the shadow.
            if (!image)
                image = shadow_texture_from_texels(texels, cached ? datPath.c_str() : shadowName);
        }
        std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
        // Another thread may have made the same shadow meanwhile.
        if (cached) surface = SurfaceHandler::find(datPath.c_str());
        if (!surface && image) {
            pcx* picture = image.release();
            surface = SurfaceHandler::load(picture->name, picture, 0, 0, 0, 0, 1, 1);
            if (surface)
                surface->ownsPicture = 1;
            else
                delete picture;
        }
    }

    shadow->add_texture(surface);
    const int32_t last = s - 1;
    const int32_t uv0[6] = {last, s, last, 0, 0, 0};
    const int32_t uv1[6] = {0, 0, 0, last, last, s};
    shadow->set_face(0, corners[2], corners[1], corners[0], 0, uv0);
    shadow->set_face(1, corners[0], corners[3], corners[2], 0, uv1);
    shadow->faceCount = 2;
    shadow->renderMode = OBJ_RENDER_ALPHA;
    shadow->renderModeValue = SHADOW_RENDER_VALUE;
    return shadow;
}

void obj_3d::set_shadow_projection(int32_t lx, int32_t ly, int32_t lz, int32_t tx, int32_t ty,
                                   int32_t tz) {
    (void)ly; // the flattening does not depend on the light's height
    const float x = static_cast<float>(lx) * 0.01f;
    const float z = static_cast<float>(lz) * 0.01f;
    // clang-format off
    const float m[16] = {
        1.0f, 0.0f, 0.0f, 0.0f,
        x, 0.001f, z, 0.0f,
        0.0f, 0.0f, 1.0f, 0.0f,
        static_cast<float>(tx), static_cast<float>(ty), static_cast<float>(tz), 1.0f,
    };
    // clang-format on
    std::memcpy(postMatrix, m, sizeof m);
    postFlag = 1;
}
