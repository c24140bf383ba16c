#pragma once
// The clears and draws of a scene held back until its end, so that a scene
// that repeats the last one exactly is not drawn again: when the scene first
// clears its whole target (colour and depth), draws the same primitives from
// the same vertices with the same states and the same texture contents, and
// nothing else has written the target since, the target already holds the
// picture. When only some draws differ and the pixels they can touch, then
// and now, make a small box (a pulsing text, a walking figure), the scene is
// drawn again only inside the box. When the scene's first part repeats the
// last scene's that way (a still view: the ground, the trees, the people on
// it, then the falling snow), the target's colour and depth after that part
// are kept in a copy, and the next scene starts from the copy, drawing that
// part again only where it changed. Anything else that needs the
// target on the way (a lock, a blit, a vertex buffer written, a second
// target, a texture changed on the render thread) draws what is held and
// lets the rest of the scene draw at once. Inside the d3d layer only, render
// thread only.

#include "platform/d3d/d3d_internal.h"

#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform {

class GlContext;

class FrameRecord {
public:
    FrameRecord() = default;
    ~FrameRecord();
    FrameRecord(const FrameRecord&) = delete;
    FrameRecord& operator=(const FrameRecord&) = delete;

    // At BeginScene: holds back what follows.
    void begin();
    bool holding() const { return holding_; }
    // Held back (true) or to be carried out at once by the caller (false).
    bool addClear(GlContext& gl, const DeviceState& state, uint32_t count, const D3DRECT* rects,
                  uint32_t flags, D3DCOLOR colour, float z);
    bool addDraw(GlContext& gl, const DeviceState& state, const DrawRequest& draw);
    // Draws what is held; the rest of the scene is drawn at once.
    void flush(GlContext& gl);
    // At EndScene: the held scene is drawn unless it repeats the last one.
    void end(GlContext& gl);
    // Forgets everything without drawing (the device goes away).
    void drop();

    struct Command {
        bool clear = false;
        DeviceState state; // surfaces referenced while held, cleared after
        uint32_t targetId = 0, zbufferId = 0;
        uint32_t textureIds[D3D_MAX_TEXTURE_STAGES] = {};
        uint64_t textureContent[D3D_MAX_TEXTURE_STAGES] = {};
        uint32_t count = 0, flags = 0;
        D3DCOLOR colour = 0;
        float z = 0;
        std::vector<D3DRECT> rects;
        uint32_t type = 0, fvf = 0, vertexCount = 0;
        std::vector<uint8_t> vertices;
        std::vector<uint16_t> indices;
        // A draw from a vertex buffer: the buffer (referenced while held),
        // its id and the content it was drawn with.
        Direct3DVertexBuffer* buffer = nullptr;
        uint64_t bufferId = 0, bufferContent = 0;
        uint32_t startVertex = 0;
        // The target pixels the command can touch, when known (its
        // vertices in front of the eye, or pre-transformed).
        bool boxed = false;
        RECT box{};
    };

private:
    bool add(GlContext& gl, Command&& command, const DeviceState& state);
    // Draws held_[from, to), only inside `only` when it is given.
    void replay(GlContext& gl, size_t from, size_t to, const RECT* only = nullptr);
    // Draws the whole held scene, from the target copy where the scene
    // repeats the part it holds, and keeps a new copy where the scene
    // repeats a longer part of the last one.
    void replayWhole(GlContext& gl);
    // How many leading held commands repeat the last scene's, when the scene
    // starts from a cleared target; 0 otherwise.
    size_t repeatedPart(GlContext& gl) const;
    // Whether held command i is drawn as the last scene's command j was.
    bool sameAsLast(GlContext& gl, size_t i, size_t j) const;
    // Finds each held command's box.
    void measureBoxes();
    // The held scene compared with the last one, command by command in
    // order, past commands that only one of them has, while what differs
    // fits one box of at most half the target. Only for a scene that starts
    // by clearing its whole target.
    static constexpr size_t kNowhere = ~size_t{0};
    struct Walk {
        size_t part = 0;    // the held commands walked
        bool whole = false; // both scenes walked to their ends
        bool differs = false;
        RECT box{}; // what differs among them (empty: nothing)
        // The held command where the last scene's `lastUpTo` first commands
        // had been walked, and the box of the changes up to there.
        size_t heldAt = kNowhere;
        RECT within{};
    };
    Walk walkBeside(GlContext& gl, size_t lastUpTo) const;
    // How the held scene compares with the last one drawn: the same, changed
    // only inside `changed` (screen-space draws), or changed beyond that.
    enum class Likeness { Same, InPart, Differs };
    Likeness likeLast(GlContext& gl, RECT& changed) const;
    void forget(std::vector<Command>& commands);
    void keepAsLast(GlContext& gl);

    // Set and cleared on the render thread; read by any thread that asks
    // whether a scene is held (flush_held_scene).
    std::atomic<bool> holding_{false};
    std::vector<Command> held_;
    // The content each texture had when the held draws first used it.
    std::unordered_map<uint32_t, uint64_t> heldContent_;
    size_t heldBytes_ = 0;
    // The last scene drawn whole, and what its target held after it.
    // Kept as the commands of the last scene (up to a flush) for the next to
    // compare with; lastValid_: the target holds that scene's picture alone.
    std::vector<Command> last_;
    bool lastValid_ = false;
    // The target copy holds the picture after the last scene's first
    // copiedCount_ commands (0: no copy).
    size_t copiedCount_ = 0;
    uint64_t copyNumber_ = 0;
    uint64_t lastTargetContent_ = 0, lastZContent_ = 0;
};

// Draws the scene its device holds back, when there is one and the caller is
// the render thread: something needs the target as the scene has drawn it so far.
void flush_held_scene(DirectDrawCore& core);

} // namespace platform
