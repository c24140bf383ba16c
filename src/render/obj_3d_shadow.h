#pragma once
// Helpers of a model's baked ground shadow (obj_3d::make_ground_shadow):
// the cache file names and the ray casting that computes the shadow texels.

#include <cstdint>
#include <memory>
#include <string>

#include "render/obj_3d.h"

class pcx;

// Texel values of a shadow image: shadow, and the transparent index.
constexpr uint8_t GROUND_SHADOW_TEXEL = 192;
constexpr uint8_t GROUND_SHADOW_CLEAR = 254;
// The largest size exponent: 256 x 256 texels.
constexpr int32_t GROUND_SHADOW_MAX_EXPONENT = 8;

// The cache file of a model's shadow in the data cache folder:
// "<base name>_<digest>_<heading>_0_<n>" + extension (".dat"),
// where the digest is 8 hexadecimal digits of SHA-1 of the model file's full
// path, so same-named models of different folders get files of their own.
std::string ground_shadow_cache_path(const char* modelFile, int32_t heading, int32_t n,
                                     const char* extension);

// Reads a shadow cache file: it must be an 8-bit s x s picture of shadow
// and clear texels only, else it is not used (and gets recomputed). The
// texture form decoded from it, named with the path, or null.
std::unique_ptr<pcx> ground_shadow_read_cache(const std::string& path, int32_t s);

// The four ground corners of the shadow quad of a model: (extent, 0, radius),
// (extent, 0, -radius), (-radius, 0, -radius), (-radius, 0, radius), with the
// extent the larger of the height and twice the radius.
void ground_shadow_corners(const obj_3d& model, obj_vertex corners[4]);

// Casts a ray from the centre of every texel of an s x s image spread over the
// corners through the model's world vertices (the light falls along
// (1, 1, 0)) and stores GROUND_SHADOW_TEXEL where it meets an opaque texel
// of a face, else GROUND_SHADOW_CLEAR. The image must be 8-bit s x s.
void ground_shadow_compute(const obj_3d& model, const obj_vertex corners[4], int32_t s, pcx* image);
