#pragma once
// The OpenGL context of a DirectDraw object and the OpenGL objects made in
// it: framebuffers of render targets, textures, z renderbuffers and vertex
// buffers, made or refreshed from the resources' memory when a draw needs
// them. Inside the d3d layer only; every call but deleteLater belongs to the
// render thread (the thread that made the context) with the context current.

#include "platform/d3d/d3d_internal.h"
#include "platform/d3d/frame_pacer.h"
#include "platform/d3d/gl_functions.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Window;

namespace platform {

// What the context last set, so that repeated draws skip unchanged OpenGL
// state. Values are OpenGL's; a cleared cache forces every set.
struct GlStateCache {
    int8_t caps[16] = {};   // enable state per GlCap (0 unknown, 1 off, 2 on)
    GLenum values[16] = {}; // small enumerated values per GlValue (0 unknown)
    uint32_t framebuffer = ~0u;
    uint32_t arrayBuffer = ~0u;
    uint32_t activeUnit = ~0u;
    uint32_t clientUnit = ~0u;
    uint32_t boundTexture[D3D_DRAWN_TEXTURE_STAGES] = {~0u, ~0u};
    int8_t unitEnabled[D3D_DRAWN_TEXTURE_STAGES] = {};
    uint32_t combiner[D3D_DRAWN_TEXTURE_STAGES][8] = {};
    bool combinerKnown[D3D_DRAWN_TEXTURE_STAGES] = {};
    int8_t clientArrays[8] = {}; // vertex, normal, colour, texcoord units 0..n
    uint32_t clipEnabled = ~0u;  // user clip planes switched on, as a mask
    // The device-state stamps whose lights and clip planes OpenGL holds.
    uint64_t lightsView = 0, lightsVersion = 0, clipVersion = 0;
    void clear() { *this = GlStateCache(); }
};

// One blit of a render target (source set) or one colour fill onto the
// window, with what it depends on.
struct WindowOp {
    SurfaceImpl* source = nullptr; // referenced while the op is held back
    uint32_t sourceId = 0;
    uint64_t sourceContent = 0;
    RECT from{}, to{};
    uint32_t colour = 0;
    int drawableWidth = 0, drawableHeight = 0;
    bool same(const WindowOp& o) const;
};

enum GlCap : int {
    CapDepthTest,
    CapBlend,
    CapAlphaTest,
    CapCullFace,
    CapLighting,
    CapScissor,
    CapDither,
    CapColorMaterial,
    CapNormalize,
    CapCount
};

enum GlValue : int {
    ValDepthFunc,
    ValDepthMask,
    ValBlendSrc,
    ValBlendDst,
    ValCullFace,
    ValFrontFace,
    ValShadeModel,
    ValPolygonMode,
    ValAlphaFunc,
    ValColorMaterial,
    ValProvoking,
    ValCount
};

class GlContext : public std::enable_shared_from_this<GlContext> {
public:
    // Makes a 2.1 compatibility context on the window, current on the
    // calling thread. Null with the reason in `error`.
    static std::shared_ptr<GlContext> create(SDL_Window* window, std::string& error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    bool onRenderThread() const { return std::this_thread::get_id() == thread_; }
    // Makes the context current (render thread only) and frees what other
    // threads handed to deleteLater.
    bool makeCurrent();

    enum class Object { Texture, Framebuffer, Renderbuffer, Buffer };
    // Any thread: the object is deleted by the next makeCurrent.
    void deleteLater(Object kind, uint32_t name);

    GlFunctions gl;
    bool bgraArrays = false; // colour arrays in D3DCOLOR byte order
    bool rgb565 = false;     // GL_RGB565 as an internal format
    GlStateCache cache;

    SDL_Window* window() const { return window_; }
    void drawableSize(int& width, int& height) const;

    // The texture of a texture surface's chain (its top level), uploaded
    // when its memory changed; 0 when it cannot be had yet.
    uint32_t textureFor(SurfaceImpl& top);
    // A 1 x 1 white texture for stages without one.
    uint32_t whiteTexture();
    // The render target's framebuffer (with the attached z-buffer) bound for
    // drawing; false when it cannot be made.
    bool bindTarget(SurfaceImpl& target);
    // The colour texture of a render target (after bindTarget made it).
    uint32_t targetTexture(SurfaceImpl& target);
    // The vertex buffer's OpenGL buffer, uploaded when its memory changed.
    uint32_t bufferFor(Direct3DVertexBuffer& buffer);

    void bindFramebuffer(uint32_t name);
    void bindArrayBuffer(uint32_t name);
    void activeUnit(uint32_t unit);
    void bindTexture(uint32_t unit, uint32_t name);
    void setCap(GlCap cap, bool on);
    // Sets an enumerated state through `apply` when it differs.
    template <class F> void setValue(GlValue which, GLenum value, F apply) {
        if (cache.values[which] == value) return;
        cache.values[which] = value;
        apply();
    }

    // A copy of a render target's colour and depth, made and put back
    // whole (a scene's part that repeats the last frame's is not drawn
    // again). Saving gives the copy's number (0 when it cannot be made);
    // restoring is false unless the copy is still that one, of that target.
    uint64_t saveTargetCopy(SurfaceImpl& target);
    bool restoreTargetCopy(SurfaceImpl& target, uint64_t number);
    void dropTargetCopy();

    // While set, clears and draws touch only this rectangle of their target
    // (a scene drawn again where it changed); null lifts the limit.
    void limitDrawing(const RECT* rect) {
        limited_ = rect != nullptr;
        if (rect) limit_ = *rect;
    }
    // The rectangle cut to the limit; false when nothing of it is left.
    bool withinLimit(RECT& rect) const {
        if (!limited_) return true;
        rect.left = std::max(rect.left, limit_.left);
        rect.top = std::max(rect.top, limit_.top);
        rect.right = std::min(rect.right, limit_.right);
        rect.bottom = std::min(rect.bottom, limit_.bottom);
        return rect.left < rect.right && rect.top < rect.bottom;
    }

    // The window frame: the first blit or fill after a showing clears the
    // window to black; showWindowFrame swaps when something was drawn.
    // coversWindow: the first draw fills the whole window, so no clear is needed.
    void beginWindowFrame(bool coversWindow = false);
    void showWindowFrame();
    // A window frame that repeats the shown one op for op, from sources
    // whose pixels did not change, is not drawn again: the window keeps its
    // picture and the present only waits out the frame. True when the op is
    // held back; on the first op that differs the held ones are drawn.
    bool holdWindowOp(const WindowOp& op);
    // Draws what is held back (the window's back buffer is wanted).
    void drawHeldWindowOps();
    bool windowFramePending() const { return windowPending_; }
    // Once asked for, every shown frame is copied (rows bottom-up, as OpenGL
    // reads them) before the swap, since a front buffer is not readable on
    // every system.
    void keepShownFrames() { keepShown_ = true; }
    const std::vector<uint32_t>& shownFrame(int& width, int& height) const {
        width = shownWidth_;
        height = shownHeight_;
        return shown_;
    }

private:
    GlContext() = default;
    void collect();
    // After a swap: the swap interval follows present_pacing(), and a swap
    // that came back early waits out the rest of the display's frame.
    void paceFrame();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr; // SDL_GLContext
    std::thread::id thread_;
    std::mutex deleteMutex_;
    std::vector<std::pair<Object, uint32_t>> pendingDeletes_;
    uint32_t white_ = 0;
    bool windowPending_ = false;
    bool keepShown_ = false;
    std::vector<uint32_t> shown_;
    int shownWidth_ = 0, shownHeight_ = 0;
    int swapInterval_ = -1; // what was last asked of the driver, -1 nothing yet
    FramePacer pacer_;
    std::vector<WindowOp> shownOps_; // what the shown frame was drawn with
    std::vector<WindowOp> drawnOps_; // this window frame's ops drawn so far
    std::vector<WindowOp> heldOps_;  // this frame's ops held back
    bool repeating_ = false;         // this frame repeats the shown one so far
    bool limited_ = false;
    RECT limit_{};
    // The target copy: its framebuffer, colour texture and depth, and what
    // it was made from (target and z-buffer ids, size).
    struct TargetCopy {
        uint32_t framebuffer = 0, texture = 0, depth = 0;
        uint32_t targetId = 0, zbufferId = 0, width = 0, height = 0;
        uint64_t number = 0; // 0: holds nothing
    } copy_;
    uint64_t copies_ = 0;
};

// The window lost what it showed (uncovered, redrawn by the system): the
// next present draws it again. Any thread.
void gl_window_contents_lost();

} // namespace platform
