/*
 * Keeps the names of the GL functions in macro lists, so that one entry produces both a pointer
 * member and the code that fills it. Each list takes a macro X and applies it to every entry:
 * GlFunctions expands the lists once to declare its members, and load expands them again to look
 * the names up. The list an entry stands in decides what a failed lookup means, since only the
 * optional list lets load succeed without it. The list macros stay defined after this header
 * because the source file of load needs them.
 */
#pragma once
// The OpenGL entry points the d3d layer calls, loaded through
// SDL_GL_GetProcAddress so that nothing links against libGL directly.
// Inside the d3d layer only.

#include <GL/gl.h>
#include <GL/glext.h>

#include <string>

namespace platform {

// Functions of OpenGL 1.1 (declared by gl.h).
#define PV2_GL11_FUNCTIONS(X)                                                                      \
    X(AlphaFunc)                                                                                   \
    X(BindTexture)                                                                                 \
    X(BlendFunc)                                                                                   \
    X(Clear)                                                                                       \
    X(ClearColor)                                                                                  \
    X(ClearDepth)                                                                                  \
    X(ClipPlane)                                                                                   \
    X(Color4f)                                                                                     \
    X(ColorMask)                                                                                   \
    X(ColorMaterial)                                                                               \
    X(ColorPointer)                                                                                \
    X(CullFace)                                                                                    \
    X(DeleteTextures)                                                                              \
    X(DepthFunc)                                                                                   \
    X(DepthMask)                                                                                   \
    X(DepthRange)                                                                                  \
    X(Disable)                                                                                     \
    X(DisableClientState)                                                                          \
    X(DrawArrays)                                                                                  \
    X(DrawBuffer)                                                                                  \
    X(DrawElements)                                                                                \
    X(Enable)                                                                                      \
    X(EnableClientState)                                                                           \
    X(Finish)                                                                                      \
    X(FrontFace)                                                                                   \
    X(GenTextures)                                                                                 \
    X(GetError)                                                                                    \
    X(GetIntegerv)                                                                                 \
    X(GetString)                                                                                   \
    X(Hint)                                                                                        \
    X(LightModelfv)                                                                                \
    X(LightModeli)                                                                                 \
    X(Lightf)                                                                                      \
    X(Lightfv)                                                                                     \
    X(LoadIdentity)                                                                                \
    X(LoadMatrixf)                                                                                 \
    X(Materialf)                                                                                   \
    X(Materialfv)                                                                                  \
    X(MatrixMode)                                                                                  \
    X(Normal3f)                                                                                    \
    X(NormalPointer)                                                                               \
    X(PixelStorei)                                                                                 \
    X(PolygonMode)                                                                                 \
    X(ReadBuffer)                                                                                  \
    X(ReadPixels)                                                                                  \
    X(Scissor)                                                                                     \
    X(ShadeModel)                                                                                  \
    X(TexCoordPointer)                                                                             \
    X(TexEnvfv)                                                                                    \
    X(TexEnvi)                                                                                     \
    X(TexImage2D)                                                                                  \
    X(TexParameteri)                                                                               \
    X(TexSubImage2D)                                                                               \
    X(VertexPointer)                                                                               \
    X(Viewport)

// Later functions: type, name, and the names to try in order.
#define PV2_GL_LATER_FUNCTIONS(X)                                                                  \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, "glActiveTexture", "glActiveTextureARB")              \
    X(PFNGLCLIENTACTIVETEXTUREARBPROC, ClientActiveTexture, "glClientActiveTexture",               \
      "glClientActiveTextureARB")                                                                  \
    X(PFNGLGENBUFFERSPROC, GenBuffers, "glGenBuffers", "glGenBuffersARB")                          \
    X(PFNGLBINDBUFFERPROC, BindBuffer, "glBindBuffer", "glBindBufferARB")                          \
    X(PFNGLBUFFERDATAPROC, BufferData, "glBufferData", "glBufferDataARB")                          \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, "glDeleteBuffers", "glDeleteBuffersARB")              \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT")      \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT")      \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, "glDeleteFramebuffers",                     \
      "glDeleteFramebuffersEXT")                                                                   \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, "glFramebufferTexture2D",               \
      "glFramebufferTexture2DEXT")                                                                 \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer, "glFramebufferRenderbuffer",      \
      "glFramebufferRenderbufferEXT")                                                              \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus, "glCheckFramebufferStatus",         \
      "glCheckFramebufferStatusEXT")                                                               \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, "glGenRenderbuffers", "glGenRenderbuffersEXT")  \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, "glBindRenderbuffer", "glBindRenderbufferEXT")  \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage, "glRenderbufferStorage",                  \
      "glRenderbufferStorageEXT")                                                                  \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, "glDeleteRenderbuffers",                  \
      "glDeleteRenderbuffersEXT")                                                                  \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, "glBlitFramebuffer", "glBlitFramebufferEXT")

// Optional: null when the driver lacks it.
#define PV2_GL_OPTIONAL_FUNCTIONS(X)                                                               \
    X(PFNGLPROVOKINGVERTEXPROC, ProvokingVertex, "glProvokingVertex", "glProvokingVertexEXT")

// A table of plain function pointers with no state shared between instances. Every pointer starts
// null, so load must run, with a GL context current, before the first call through the table. A
// failed load leaves a mixed table: the functions that were found are set and the others are null.
// Loading again overwrites every pointer, including with null when a name is no longer found.
// After a successful load ProvokingVertex can still be null and has to be tested before it is
// called. Treat the pointers as belonging to the context that was current during load, because on
// some platforms they differ between contexts.
struct GlFunctions {
// The pointer type comes from the prototype in gl.h, so parameters and calling convention match
// without being written out. BindTexture, for example, becomes decltype(&::glBindTexture)
// BindTexture = nullptr. The operand of decltype is not evaluated, so naming the function here
// creates no link reference to it. The leading :: looks the function up in the global namespace,
// where gl.h declares it. An entry that gl.h does not declare fails to compile, and so belongs in
// one of the lists that name their type.
#define PV2_GL_DECLARE11(name) decltype(&::gl##name) name = nullptr;
// Here the entry names its type, a typedef from glext.h, so the GenBuffers entry becomes
// PFNGLGENBUFFERSPROC GenBuffers = nullptr. The two name strings are unused in the declaration,
// but the macro must accept them because each entry passes four arguments; load uses them for the
// lookup. Required and optional entries share this macro, since their members look the same and
// only load treats them differently.
#define PV2_GL_DECLARE(type, name, first, second) type name = nullptr;
    // All three lists expand into one struct scope, so a name may stand in only one of them; a
    // second entry would declare the same member twice. The lists follow the same order in load,
    // so the missing name it reports is the first in this order. The two helper macros are removed
    // right after use and do not reach files that include this header.
    PV2_GL11_FUNCTIONS(PV2_GL_DECLARE11)
    PV2_GL_LATER_FUNCTIONS(PV2_GL_DECLARE)
    PV2_GL_OPTIONAL_FUNCTIONS(PV2_GL_DECLARE)
#undef PV2_GL_DECLARE11
#undef PV2_GL_DECLARE

    // Loads every function from the current context; false (with the name of
    // the first one missing in `missing`) when a required one is absent.
    bool load(std::string& missing);
};

} // namespace platform
