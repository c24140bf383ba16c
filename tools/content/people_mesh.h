#pragma once
// Small mesh builder for the models of people, their gear and the crow.
//
// The figure's part models are authored in the figure's own frame: y grows
// upwards (the lake draws people turned half a turn about x), z points
// forward and each part's origin is the joint it hangs at. Gear that the
// lake also places on its own (the auger, the backpack) follows the frame
// its lake placement needs (see people_models.cpp).
//
// Every face is textured from a rectangle of one texture slot and drawn
// two-sided; corners are wound so that (b - a) x (c - a) points outwards.

#include <cstdint>
#include <vector>

#include "content_common.h"

// A rectangle of texels in a texture.
struct UvRect {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Vertices of its own come from vertex() (joint points are added first, so
// their numbers are fixed).
struct PeopleMesh : TexelMesh {
    PeopleMesh() { textureMode = 3; } // plain textures: people need no alpha

    // A quad a-b-c-d (counter-clockwise seen from outside) mapped onto the
    // whole rectangle: a top left, b bottom left, c bottom right, d top right.
    void quad(int a, int b, int c, int d, const UvRect& uv, int8_t slot);
    void tri(int a, int b, int c, const UvRect& uv, int8_t slot);
    // An axis-aligned box between two corners.
    void box(int32_t x0, int32_t y0, int32_t z0, int32_t x1, int32_t y1, int32_t z1,
             const UvRect& side, const UvRect& cap, int8_t slot);
    // A ring-built body along y: rings[i] = (y, radius x, radius z, centre z
    // offset), n sides; the side of ring band i uses the rectangle (front
    // half and back half split when front is given), caps close both ends.
    struct Ring {
        int32_t y, rx, rz, cz;
    };
    void lathe(const std::vector<Ring>& rings, int sides, const UvRect& side, const UvRect& front,
               bool useFront, const UvRect& cap, int8_t slot, int32_t cx = 0);
};
