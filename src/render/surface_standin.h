#pragma once
// Stand-in for the texture wrapper and the surface cache, replaced by the
// real surface cache: nothing is cached.

class TextureWrapper {
public:
    virtual ~TextureWrapper() = default;
};

class SurfaceHandler {
public:
    // Gives one user of a cached surface back; null is ignored.
    static void release(TextureWrapper* surface);
    // Destroys every cached surface.
    static void free_all();
};
