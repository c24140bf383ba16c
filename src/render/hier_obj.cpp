/*
 * Builds an animated part tree from script lines and applies camera, lighting, scale, texture and
 * detail settings to its models. load_script reads the structure section first, because the later
 * sections find parts by model name and the moves reader needs the part count; moves, a first pose
 * and texture sharing follow. A part owns its model, while the tree owns the parts, the shadow
 * models, the two merged meshes and the moves table. Texture surfaces are counted by user: a slot
 * that takes one holds a user of its own, and a refused slot gives it back.
 */
#include "render/hier_obj.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/debug_log.h"
#include "render/hier_script_reader.h"
#include "render/obj_3d.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

namespace {

// Null text gives an empty string. Longer text is cut to size - 1 characters, so the 101-byte
// model name keeps 100 and its terminator.
void copy_cut(char* out, size_t size, const char* text) {
    // For size 0 the unsigned size - 1 below would wrap to a huge number and the copy would run
    // past the buffer.
    if (!size) return;
    size_t n = text ? std::strlen(text) : 0;
    if (n > size - 1) n = size - 1;
    if (n) std::memcpy(out, text, n);
    out[n] = '\0';
}

// Compares the first 100 characters, which is as much as a model name buffer holds, so a path cut
// in both buffers still matches. Case counts.
bool same_name(const char* a, const char* b) {
    return std::strncmp(a, b, HIER_MODEL_NAME_SIZE - 1) == 0;
}

// Builds (flag) or releases the render data of a model, keeping its present
// flag true to what exists.
void render_data_by_flag(obj_3d* m, bool flag) {
    if (!m) return;
    if (flag) {
        // The flag follows the result of the build, so it stays 0 when building fails.
        m->renderDataPresent = m->build_render_data() ? 1 : 0;
    } else {
        m->release_render_data();
        m->renderDataPresent = 0;
    }
}

// One more user of the surface into a texture slot; a refused slot gives the
// user back.
void put_texture(obj_3d* m, int slot, TextureWrapper* surface) {
    if (!m || !surface) return;
    TextureWrapper* user = SurfaceHandler::add_user(surface);
    if (!user) return;
    if (m->replace_texture(slot, user) == -1) SurfaceHandler::release(user);
}

// The texture names of part 0's model loaded into the same slots of another
// model; a refused slot gives its surface back.
void take_textures_of(obj_3d* to, const obj_3d* from) {
    if (!to || !from) return;
    for (int32_t i = 0; i < from->textureSlotCount && i < OBJ_MAX_TEXTURES; ++i) {
        const char* name = from->textures[i].name;
        TextureWrapper* surface = SurfaceHandler::load_any(name);
        if (!surface) continue;
        if (to->replace_texture(i, surface) == -1) SurfaceHandler::need_no_more(name);
    }
}

} // namespace

// On false neither buffer has been written, so callers must drop the line. Words after the second
// are ignored.
bool script_split_two_words(const char* line, char* first, size_t firstSize, char* second,
                            size_t secondSize) {
    if (!line) return false;
    const std::vector<std::string> words = hier_line_words(line);
    if (words.size() < 2) return false;
    copy_cut(first, firstSize, words[0].c_str());
    copy_cut(second, secondSize, words[1].c_str());
    return true;
}

// ---- Hier_part ----

Hier_part::Hier_part(const char* modelPath) {
    copy_cut(modelName, sizeof modelName, modelPath);
    model = modelPath ? new obj_3d(modelPath) : new obj_3d();
}

Hier_part::~Hier_part() {
    // Children are not deleted here: the Hier_obj deletes all parts through its own table, and the
    // shadow model goes the same way.
    if (model) model->destroy();
    model = nullptr;
}

// The new model is made while the old one still exists, so the drawing settings can be copied
// across before the old one is destroyed. The joint vertex numbers are not touched: children hang
// at the same indices in the new model, which must therefore have those vertices.
void Hier_part::load_model(float sx, float sy, const char* path, float sz) {
    copy_cut(modelName, sizeof modelName, path);
    obj_3d* old = model;
    model = path ? new obj_3d(path) : new obj_3d();
    if (old) {
        // The new model is drawn as the one it replaces was.
        model->viewCamera = old->viewCamera;
        model->drawable = old->drawable;
        model->lit = old->lit;
        model->diffuseLevel = old->diffuseLevel;
        model->ambientLevel = old->ambientLevel;
        model->axisOrder = old->axisOrder;
        model->clipByHeight = old->clipByHeight;
        model->clipHeight = old->clipHeight;
        model->clipDirection = old->clipDirection;
        model->scaleX = old->scaleX;
        model->scaleY = old->scaleY;
        model->scaleZ = old->scaleZ;
        model->scaleFlag = old->scaleFlag;
        old->destroy();
    }
    // The new model has no low-detail geometry of its own.
    hasLowDetail = 0;
    // Back to joint-vertex row 1. Row 0 may still hold the vertex numbers of the replaced model's
    // low-detail geometry.
    detail = 1;
    if (sx != 1.0f || sy != 1.0f || sz != 1.0f) model->scale(sx, sy, sz);
    // The file's geometry is unturned, so the angles given in attach_child are baked in again. The
    // render data comes after this, so that it is built from the scaled and turned vertices.
    model->bake_transform(0, 0, 0, baseAngles[0], baseAngles[1], baseAngles[2]);
    refresh_render_data();
}

// Index c ties together the child's angles, both joint-vertex rows and the child pointer. A child
// should be attached once only, as its model's vertices are turned here. A null child also gives
// -1.
int Hier_part::attach_child(Hier_part* child, int32_t jointVertex, int32_t a1, int32_t a2,
                            int32_t a3) {
    if (!child || childCount >= HIER_MAX_CHILDREN) return -1;
    const int c = childCount;
    childAngles[c][0] = childAngles[c][1] = childAngles[c][2] = 0.0f;
    // The child's animated angles live inside this part, so the pointer is valid only as long as
    // the parent exists.
    child->angleSlot = childAngles[c];
    if (child->model) child->model->bake_transform(0, 0, 0, a1, a2, a3);
    // Kept so that a replacement model, a low-detail model and a shadow model can be given the
    // same turn later.
    child->baseAngles[0] = a1;
    child->baseAngles[1] = a2;
    child->baseAngles[2] = a3;
    jointVertices[1][c] = jointVertex;
    // Until a low-detail model gives its own copies.
    jointVertices[0][c] = jointVertex;
    children[c] = child;
    ++childCount;
    return 0;
}

void Hier_part::refresh_render_data() {
    render_data_by_flag(model, renderReady != 0);
}

// ---- Hier_obj: script ----

Hier_obj::Hier_obj(const char* scriptPath) {
    mergedMesh = new obj_3d(0);
    mergedShadowMesh = new obj_3d(HIER_MERGED_SHADOW_FACES);
    // This empty table stays when load_script stops before the moves; otherwise load_moves_from
    // replaces it. The merged meshes above must exist before loading, since the texture sharing
    // adds to them.
    moves = new Hier_moves();
    load_script(scriptPath);
    elapsed = 0;
}

Hier_obj::~Hier_obj() {
    if (mergedMesh) mergedMesh->destroy();
    mergedMesh = nullptr;
    if (mergedShadowMesh) mergedShadowMesh->destroy();
    mergedShadowMesh = nullptr;
    for (int i = 0; i < HIER_MAX_PARTS; ++i) {
        delete parts[i];
        parts[i] = nullptr;
        // Parts hold only a second pointer to their shadow model, so this table is the one place
        // that destroys it.
        if (shadowModels[i]) shadowModels[i]->destroy();
        shadowModels[i] = nullptr;
    }
    delete moves;
    moves = nullptr;
}

// A line holds a model path, the joint vertex, three angles and the part number. Its depth is the
// count of leading blanks and tabs, one level per character. Parts made before a failure stay in
// the table for the destructor. A section without part lines returns 0 with a part count of 0,
// which load_script handles.
int Hier_obj::read_structure(const std::vector<std::string>& script) {
    const std::vector<std::string> lines =
        hier_script_section(script, "<STARTSTRUCTURE>", "<ENDSTRUCTURE>");
    // The part last read at each depth: the parent of the next deeper line.
    Hier_part* lastAtDepth[HIER_MAX_PARTS + 1] = {};
    int previousDepth = -1;
    for (const std::string& line : lines) {
        size_t depth = 0;
        while (depth < line.size() && (line[depth] == ' ' || line[depth] == '\t'))
            ++depth;
        const std::vector<std::string> words = hier_line_words(line.substr(depth));
        // Comment lines and, below, lines with fewer than six words are skipped without changing
        // the previous depth.
        if (words.empty() || words[0].compare(0, 2, "//") == 0 || words[0][0] == '*') continue;
        if (words.size() < 6) continue;
        int32_t n[5];
        bool tooLong = false;
        for (int i = 0; i < 5; ++i) {
            const std::string& w = words[static_cast<size_t>(i) + 1];
            // Ten characters hold a sign and nine digits, or ten digits. A longer number drops the
            // whole line instead of failing the script.
            if (w.size() > 10) tooLong = true;
            n[i] = hier_parse_int(w.c_str());
        }
        if (tooLong) continue;
        const int32_t jointVertex = n[0], number = n[4];

        // The first part must be number 0 at depth 0, and no later part may be at depth 0, so
        // there is one root. A line may go one level deeper than the line before or come back up:
        // after depth 1, depth 2 is accepted and depth 3 refused.
        if (previousDepth < 0) {
            if (depth != 0 || number != 0) return -1;
        } else if (depth == 0 || static_cast<int>(depth) > previousDepth + 1) {
            return -1;
        }
        // Part numbers 0..39, each once.
        if (number < 0 || number >= HIER_MAX_PARTS || parts[number]) return -1;

        auto* part = new Hier_part(words[0].c_str());
        part->partNumber = static_cast<int16_t>(number);
        // Entered in the table before attaching, so a part its parent cannot take is still owned
        // and deleted.
        parts[number] = part;
        ++partCount;
        if (depth > 0) {
            // For lines at depths 0, 1, 2, 1 the fourth part's parent is the first. Deeper entries
            // left from an earlier branch are overwritten before they can serve as a parent.
            Hier_part* parent = lastAtDepth[depth - 1];
            // A parent with 30 children takes no more; the part stays unattached.
            if (parent) parent->attach_child(part, jointVertex, n[1], n[2], n[3]);
        }
        // Depth grows by at most one per part and there are at most 40 parts, so it never passes
        // 39 and fits the array.
        lastAtDepth[depth] = part;
        previousDepth = static_cast<int>(depth);
    }
    // The numbers must cover 0..part count - 1.
    for (int32_t i = 0; i < partCount; ++i)
        if (!parts[i]) return -1;
    // Numbers are unique, so filled slots below the part count mean that none lies above it. Parts
    // numbered 0, 1 and 3 are refused, because slot 2 is empty.
    return 0;
}

// Several parts may use the same model file; each match loads its own low-detail geometry.
void Hier_obj::read_low_detail(const std::vector<std::string>& script) {
    for (const std::string& line : hier_script_section(script, "<STARTLOWRES>", "<ENDLOWRES>")) {
        char name[HIER_MODEL_NAME_SIZE];
        char file[HIER_SCRIPT_LINE_MAX + 1];
        if (!script_split_two_words(line.c_str(), name, sizeof name, file, sizeof file)) continue;
        for (Hier_part* part : parts) {
            if (!part || !part->model || !same_name(part->modelName, name)) continue;
            int32_t copies[HIER_MAX_CHILDREN] = {};
            // Takes the full-detail joint vertices and fills copies with their numbers in the
            // low-detail geometry. When it fails, row 0 keeps the full-detail numbers set by
            // attach_child.
            const int ok = part->model->load_low_detail(part->childCount, part->jointVertices[1],
                                                        copies, file, part->baseAngles[0],
                                                        part->baseAngles[1], part->baseAngles[2]);
            if (ok != 0) continue;
            part->hasLowDetail = 1;
            for (int c = 0; c < part->childCount; ++c)
                part->jointVertices[0][c] = copies[c];
        }
    }
}

void Hier_obj::read_scaling(const std::vector<std::string>& script) {
    for (const std::string& line : hier_script_section(script, "<STARTSCALING>", "<ENDSCALING>")) {
        char name[HIER_MODEL_NAME_SIZE];
        char factorText[HIER_SCRIPT_LINE_MAX + 1];
        if (!script_split_two_words(line.c_str(), name, sizeof name, factorText, sizeof factorText))
            continue;
        const double factor = std::strtod(factorText, nullptr);
        // Written this way round to reject NaN too; text that is not a number reads as 0 and is
        // skipped. The factor is not recorded in appliedScale, which holds only what
        // scale_geometry was given.
        if (!(factor > 0.0)) continue;
        for (Hier_part* part : parts)
            if (part && part->model && same_name(part->modelName, name))
                part->model->scale(factor, factor, factor);
    }
}

void Hier_obj::read_shadows(const std::vector<std::string>& script) {
    for (const std::string& line : hier_script_section(script, "<STARTSHADOWS>", "<ENDSHADOWS>")) {
        char name[HIER_MODEL_NAME_SIZE];
        char file[HIER_SCRIPT_LINE_MAX + 1];
        if (!script_split_two_words(line.c_str(), name, sizeof name, file, sizeof file)) continue;
        for (Hier_part* part : parts) {
            // The first line naming a model wins. A second shadow would overwrite the table entry,
            // the only owner of the first.
            if (!part || part->shadowModel || !same_name(part->modelName, name)) continue;
            auto* shadow = new obj_3d(file);
            // The same base angles as the part's model, so the shadow's shape is turned alike.
            shadow->bake_transform(0, 0, 0, part->baseAngles[0], part->baseAngles[1],
                                   part->baseAngles[2]);
            shadow->renderMode = OBJ_RENDER_ALPHA_MIP;
            shadow->renderModeValue = 0.0f;
            shadowModels[part->partNumber] = shadow;
            part->shadowModel = shadow;
        }
    }
}

// The parts' faces end up in one merged mesh, so that mesh and the other parts take the textures
// of part 0. Does nothing without a model in part 0.
void Hier_obj::share_part0_textures() {
    Hier_part* root = parts[0];
    if (!root || !root->model) return;
    const obj_3d* m = root->model;
    for (int32_t i = 0; i < m->textureSlotCount && i < OBJ_MAX_TEXTURES; ++i) {
        TextureWrapper* surface = SurfaceHandler::load_any(m->textures[i].name);
        if (surface && mergedMesh->add_texture(surface) == -1) SurfaceHandler::release(surface);
    }
    for (int32_t p = 1; p < HIER_MAX_PARTS; ++p)
        if (parts[p]) take_textures_of(parts[p]->model, m);
    obj_3d* shadow = root->shadowModel;
    if (shadow && shadow->heldSurfaceCount > 0) {
        TextureWrapper* user = SurfaceHandler::add_user(shadow->heldSurfaces[0]);
        if (user && mergedShadowMesh->add_texture(user) == -1) SurfaceHandler::release(user);
        mergedShadowMesh->set_palette(shadow->textures[0].image);
    }
}

// Meant for an object that has no parts yet: the first part line must be number 0, and
// read_structure refuses a slot already filled.
int Hier_obj::load_script(const char* path) {
    if (!path) path = "";
    // The script is read once; each section reader gets its lines.
    std::vector<std::string> script;
    if (!hier_script_lines(path, &script) || read_structure(script) != 0) {
        debug_log_line("Hier_obj failed!:");
        debug_log_line(path);
        return -1;
    }
    // parts[0] is used without a check further down, so a script without parts must stop here.
    if (partCount == 0) {
        debug_log_line("WARNING: 0 parts at");
        debug_log_line(path);
        return -1;
    }
    read_low_detail(script);
    read_scaling(script);
    read_shadows(script);
    // The merged meshes are emptied by compute_pose below: the parts were
    // just made, so the tree poses by merging.
    parts[0]->angleSlot = rootAngles;
    // The result is not checked: when the moves cannot be read the tree is still posed and usable,
    // with moves null, and set_move and animate then return -1.
    load_moves_from(path, script);
    compute_pose();
    share_part0_textures();
    return 0;
}

// Needs the part count of a loaded structure. The script name changes even on failure, while the
// current move, pending move and elapsed time stay as they were.
int Hier_obj::load_moves(const char* path) {
    std::vector<std::string> script;
    if (!hier_script_lines(path, &script)) {
        copy_cut(scriptName, sizeof scriptName, path);
        delete moves;
        moves = nullptr;
        return -1;
    }
    return load_moves_from(path, script);
}

int Hier_obj::load_moves_from(const char* path, const std::vector<std::string>& script) {
    copy_cut(scriptName, sizeof scriptName, path);
    delete moves;
    moves = new Hier_moves();
    // The part count tells the reader which slot is the position track: with 12 parts, slots 0 to
    // 11 are parts and slot 12 is the track.
    if (moves->read_lines(script, partCount) != 0) {
        delete moves;
        moves = nullptr;
        return -1;
    }
    return 0;
}

// ---- Hier_obj: set-up ----

void Hier_obj::set_texture(int slot, TextureWrapper* surface) {
    if (!surface) return;
    put_texture(mergedMesh, slot, surface);
    for (Hier_part* part : parts)
        if (part) put_texture(part->model, slot, surface);
    // Last, because the caller's user keeps the surface alive until the slots have theirs. With
    // three parts, up to four users are added and one is given back.
    SurfaceHandler::release(surface);
}

void Hier_obj::set_shadow_texture(TextureWrapper* surface) {
    if (!surface) return;
    // Unlike set_texture, this leaves the caller's own user with the caller.
    auto slot0 = [&](obj_3d* m) {
        if (!m) return;
        TextureWrapper* user = SurfaceHandler::add_user(surface);
        if (!user) return;
        // A model without slots gets the texture as its first one.
        if (m->replace_texture(0, user) == -1 && m->add_texture(user) == -1)
            SurfaceHandler::release(user);
    };
    for (obj_3d* shadow : shadowModels)
        slot0(shadow);
    slot0(mergedShadowMesh);
}

// Runs fn on the part models, and on the two merged meshes and the shadow models when asked. Null
// entries are skipped, so fn needs no check.
template <class Fn> static void each_model(Hier_obj* h, bool merged, bool shadows, Fn fn) {
    if (merged) {
        if (h->mergedMesh) fn(h->mergedMesh);
        if (h->mergedShadowMesh) fn(h->mergedShadowMesh);
    }
    for (Hier_part* part : h->parts)
        if (part && part->model) fn(part->model);
    if (shadows)
        for (obj_3d* shadow : h->shadowModels)
            if (shadow) fn(shadow);
}

void Hier_obj::set_camera(camera* view) {
    each_model(this, true, true, [&](obj_3d* m) { m->viewCamera = view; });
}

void Hier_obj::show() {
    each_model(this, true, true, [](obj_3d* m) { m->drawable = 1; });
}

void Hier_obj::disable_lighting() {
    each_model(this, true, true, [](obj_3d* m) { m->lit = 0; });
}

void Hier_obj::reset_rotation_order() {
    each_model(this, false, true, [](obj_3d* m) { m->axisOrder = 0; });
}

void Hier_obj::set_clip_height(bool on, int32_t height) {
    auto clip = [&](obj_3d* m) {
        m->clipByHeight = on ? 1 : 0;
        m->clipHeight = height;
        m->clipDirection = -1.0f;
    };
    // Shadow models and the merged shadow mesh are left out, so they keep their own clip settings.
    for (Hier_part* part : parts)
        if (part && part->model) clip(part->model);
    if (mergedMesh) clip(mergedMesh);
}

void Hier_obj::set_render_ready(bool flag) {
    for (Hier_part* part : parts) {
        if (!part) continue;
        // The flag of part 0 also chooses between matrix and merged posing, so this call switches
        // the whole tree. It is kept per part so that load_model can bring a replacement model to
        // the same state.
        part->renderReady = flag ? 1 : 0;
        render_data_by_flag(part->model, flag);
        render_data_by_flag(part->shadowModel, flag);
    }
}

// A part's detail and its model's level change together, because detail picks the joint-vertex row
// and the two geometries number their vertices differently. At level 0 a part without low detail
// keeps its present state.
int Hier_obj::set_detail_level(int level) {
    if (level != 0 && level != 1) return -1;
    detailLevel = level;
    for (Hier_part* part : parts) {
        if (!part || !part->model) continue;
        if (level == 1) {
            part->detail = 1;
            if (part->model->hasLowDetail && part->model->detailLevel == 0)
                part->model->set_detail_level(1);
        } else if (part->hasLowDetail && part->model->hasLowDetail) {
            part->detail = 0;
            part->model->set_detail_level(0);
        }
    }
    return 0;
}

// The factors multiply what is already there; appliedScale only catches a repeat. Calling with 2
// twice doubles the size once, but 2 and then 3 gives six times the size. Shadow models are not
// scaled.
void Hier_obj::scale_geometry(double sx, double sy, double sz) {
    if (sx == appliedScale[0] && sy == appliedScale[1] && sz == appliedScale[2]) return;
    appliedScale[0] = sx;
    appliedScale[1] = sy;
    appliedScale[2] = sz;
    for (Hier_part* part : parts) {
        if (!part || !part->model) continue;
        part->model->scale(sx, sy, sz);
        part->refresh_render_data();
    }
}

void Hier_obj::set_draw_scale(float sx, float sy, bool rebuild, float sz) {
    auto apply = [&](obj_3d* m, bool rebuildThis) {
        // A model that already has these factors is passed over, even when a rebuild is asked for,
        // so factors set without a rebuild are not rebuilt by repeating the call.
        if (!m || (m->scaleX == sx && m->scaleY == sy && m->scaleZ == sz)) return;
        m->scaleX = sx;
        m->scaleY = sy;
        m->scaleZ = sz;
        m->scaleFlag = (sx == 1.0f && sy == 1.0f && sz == 1.0f) ? 0 : 1;
        if (rebuildThis && m->renderDataPresent)
            m->renderDataPresent = m->build_render_data() ? 1 : 0;
    };
    for (Hier_part* part : parts)
        if (part) apply(part->model, rebuild);
    // Shadow models ignore the rebuild argument: their existing render data is rebuilt whenever
    // the factors change.
    for (obj_3d* shadow : shadowModels)
        apply(shadow, true);
}

// With row vectors, x becomes x + y * lx / 100, z becomes z + y * lz / 100 and y becomes 0.001 * y
// + height. For lx 50, lz 0 and height 10, the point (0, 20, 0) lands at (10, 10.02, 0). The
// factor 0.001 instead of 0 keeps the matrix invertible.
void Hier_obj::set_shadow_matrix(int32_t lx, int32_t ly, int32_t lz, int32_t height) {
    (void)ly; // the flattening does not depend on the light's height
    // clang-format off
    const float m[16] = {
        1.0f, 0.0f, 0.0f, 0.0f,
        static_cast<float>(lx) / 100.0f, 0.001f, static_cast<float>(lz) / 100.0f, 0.0f,
        0.0f, 0.0f, 1.0f, 0.0f,
        0.0f, static_cast<float>(height), 0.0f, 1.0f,
    };
    // clang-format on
    auto apply = [&](obj_3d* s) {
        if (!s) return;
        std::memcpy(s->postMatrix, m, sizeof m);
        s->postFlag = 1;
    };
    for (obj_3d* shadow : shadowModels)
        apply(shadow);
    apply(mergedShadowMesh);
}

void Hier_obj::load_part_model(float scale, int32_t part, const char* path) {
    if (part < 0 || part >= partCount || part >= HIER_MAX_PARTS || !parts[part]) return;
    parts[part]->load_model(scale, scale, path, scale);
    // Part 0 is the source of the textures, so it is excluded. Replacing its model does not hand
    // the new textures to the other parts.
    if (part != 0 && parts[0]) take_textures_of(parts[part]->model, parts[0]->model);
}

void Hier_obj::set_light_levels(double diffuse, double ambient) {
    // Shadow models are passed over. A model loaded into a part later takes these levels from the
    // one it replaces.
    each_model(this, true, false, [&](obj_3d* m) {
        m->diffuseLevel = diffuse;
        m->ambientLevel = ambient;
    });
}
