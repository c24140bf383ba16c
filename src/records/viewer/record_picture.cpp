/*
 * Builds, draws and exports the framed picture of a caught fish. Flakes, plate window, pose and
 * background follow from a seed and the catch, so the same input gives the same picture.
 * startRender fetches the fish model on the calling thread, fills the pending fields and starts a
 * task; build then makes the objects and copies the pending values to the fields that draw reads.
 * Wait for renderFinished before drawing, as the task changes those objects. The export draws once
 * into the back buffer, crops the picture out and puts it on the clipboard.
 */
#include "records/viewer/record_picture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "core/debug_log.h"
#include "core/game_clock.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/text_table.h"
#include "core/thread_task.h"
#include "render/camera.h"
#include "render/display_device.h"
#include "render/font.h"
#include "render/hier_moves.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"
#include "render/pcx.h"
#include "render/pcx_pixels.h"
#include "render/render_state.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

RecordFishSource g_recordFishSource;
bool record_export_busy = false;
uint32_t record_export_message_time = 0;

namespace {

// Indexed by species, with a 1 in the unused slot 0. The zoom divides by these values, so none may
// be 0.
constexpr int32_t SPECIES_LENGTH[33] = {1,   500, 430, 660, 580, 510, 510, 580, 610, 590, 490,
                                        490, 510, 460, 540, 480, 410, 470, 470, 550, 410, 400,
                                        550, 470, 460, 460, 480, 420, 470, 430, 470, 450, 470};
constexpr int32_t ENLARGE_MS = 300;
constexpr uint32_t COPIED_MESSAGE_MS = 3000;
// Room for 130 flakes, the largest number record_flakes gives: two faces for each makes 260, and
// three vertices a face makes 780.
constexpr int32_t SNOW_FACES = 260;
constexpr int32_t SNOW_VERTICES = 780;
constexpr const char* RAIN_TEXTURE = "gfx\\txt/misc/rain.pcx";

uint32_t game_now() {
    return g_gameTime.load();
}

// Loads an object for the picture and ties it to the picture's camera. renderDataPresent records
// whether the render data could be built, and draw_pass skips an object without it.
obj_3d* load_frame_object(const char* path, camera* view, bool flagsOff) {
    auto* m = new obj_3d(path);
    m->viewCamera = view;
    if (flagsOff) {
        // The border and the plate are flat layers drawn in order: no depth
        // test and no depth written.
        m->zTest = 0;
        m->zWrite = 0;
    }
    m->renderDataPresent = m->build_render_data() ? 1 : 0;
    return m;
}

// The plate faces the camera while its light comes from the side: it is
// lit by the scene's light instead of its own.
obj_3d* load_plate(const char* path, camera* view) {
    obj_3d* m = load_frame_object(path, view, true);
    m->ownLight = 0;
    return m;
}

// Takes the pointer by reference and clears it, so a second call on the same field does nothing.
void delete_object(obj_3d*& m) {
    delete m;
    m = nullptr;
}

// A 16-bit copy of the rain texture with its alpha nibble scaled.
TextureWrapper* scaled_alpha_copy(TextureWrapper* source, const char* name, double factor) {
    // The name is the cache key: once a copy exists it is returned, whatever source and factor are
    // passed.
    if (TextureWrapper* cached = SurfaceHandler::find(name)) return cached;
    if (!source || !source->picture) return nullptr;
    const pcx* from = source->picture;
    auto* image = new pcx(name);
    if (image->create_virtual(from->width, from->height, name, 16) != 0 ||
        image->pixels.size() < from->pixels.size()) {
        delete image;
        return nullptr;
    }
    // Two bytes make one pixel. The smaller of the two buffers sets the count, so neither is
    // overrun.
    const size_t n = std::min(image->pixels.size(), from->pixels.size()) / 2;
    for (size_t i = 0; i < n; ++i) {
        const uint16_t p = pcx_pixels::load16(from->pixels.data() + i * 2);
        // Alpha is the top four bits. Full alpha 15 becomes 4 at a factor of 0.3 and 12 at 0.8;
        // the other twelve bits keep the colour.
        const auto alpha = static_cast<uint16_t>(static_cast<int32_t>((p >> 12) * factor) & 0xF);
        pcx_pixels::store16(image->pixels.data() + i * 2,
                            static_cast<uint16_t>((p & 0x0FFF) | (alpha << 12)));
    }
    image->format = from->format;
    TextureWrapper* made =
        SurfaceHandler::load(name, image, from->width, from->height, 16, 0, 1, 1);
    if (!made) {
        delete image;
        return nullptr;
    }
    // From here the wrapper owns the image. On the failure paths above it still belongs to this
    // function, which deletes it.
    made->ownsPicture = 1;
    return made;
}

} // namespace

// ---- the numbers of a scene ----

int32_t RecordRandom::next() {
    // The unsigned arithmetic wraps at 32 bits, which is part of the generator. Bits 16 to 30 are
    // returned, a number from 0 to 32767.
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 0x7FFF);
}

// Joins two draws into 30 bits and divides by 2^30, so the result is at least 0 and below 1.
// Separate statements fix which draw is the low part, and each call moves the state on by two
// steps.
double RecordRandom::uniform() {
    const int32_t r1 = next();
    const int32_t r2 = next();
    return (r1 + r2 * 32768.0) / 1073741824.0;
}

// A seed with the top bit set keeps its low 27 bits: 0x80000005 becomes 5. A reduced seed passes
// unchanged, so build can hand its reduced seed to functions that reduce again.
uint32_t record_seed_reduce(uint32_t seed) {
    return (seed & 0x80000000u) ? (seed & 0x07FFFFFFu) : seed;
}

// Places 50 flakes for precipitation 1, 130 for 2 and none otherwise. The order of the draws
// belongs to the result: one more or one fewer would move the flakes that follow.
std::vector<RecordFlake> record_flakes(uint32_t seed, int32_t precipitation) {
    const int32_t count = precipitation == 1 ? 50 : precipitation == 2 ? 130 : 0;
    std::vector<RecordFlake> out;
    RecordRandom random{record_seed_reduce(seed)};
    for (int32_t i = 0; i < count; ++i) {
        const int32_t k1 = static_cast<int32_t>(std::floor(random.uniform() * 1000));
        const int32_t k2 = static_cast<int32_t>(std::floor(random.uniform() * 1000));
        RecordFlake f;
        // Spreads 0 to 999 over the width: 0 gives -142 and 999 gives 142. The line below does the
        // same for the height, from -189 to 190.
        f.x = static_cast<int32_t>(k1 / 1000.0 * 285 - 142.5 + 0.5);
        f.y = static_cast<int32_t>(k2 / 1000.0 * 380 - 190 + 0.5);
        f.size = 5 + static_cast<int32_t>(std::floor(random.uniform() * 15));
        // The last two fifths can be larger, up to 33 instead of 19. With 130 flakes this starts
        // at index 78.
        if (i >= 0.6 * count) f.size += static_cast<int32_t>(std::floor(random.uniform() * 15));
        out.push_back(f);
    }
    return out;
}

// Chooses which part of the background the plate shows. The seed shifts the window, and the weight
// decides its size.
RecordPlateWindow record_plate_window(uint32_t seed, int32_t weight) {
    seed = record_seed_reduce(seed);
    RecordPlateWindow p;
    p.a = static_cast<int32_t>(200 + 6.6666665 * ((seed / 10) % 15));
    const int32_t b0 = static_cast<int32_t>(30 + (seed / 15) % 15);
    if (weight >= 1000) {
        p.w = 266;
        p.h = 200;
        p.b = b0;
    } else {
        const double f = weight <= 100 ? 0.4 : 0.4 + (weight - 100) * 0.0011111111;
        p.w = static_cast<int32_t>(266 * f + 0.5);
        p.h = static_cast<int32_t>(200 * f + 0.5);
        // Moves a window of another width so that its middle stays at b0 + 133, where the full one
        // has it. A weight of 100 gives a width of 106 and a start of b0 + 80.
        p.b = b0 + 133 - p.w / 2;
    }
    // The u axis runs along the height and v along the width, both halved. For a full window an a
    // of 293 gives u from 146 to 246, inside the 256 wide background.
    p.u0 = p.a / 2;
    p.v0 = p.b / 2;
    p.u1 = p.a / 2 + p.h / 2;
    p.v1 = p.b / 2 + p.w / 2;
    return p;
}

// Gives 800 to 1000 or 1 to 199, leaving out the range between. Seed 100 gives 50 and so 850; seed
// 500 gives 250 and so 50. draw uses the value for the moment of the move and for the side shown.
int32_t record_pose(uint32_t seed) {
    const int32_t p = static_cast<int32_t>((record_seed_reduce(seed) / 2) % 400);
    return p <= 200 ? p + 800 : p - 200;
}

// Packs the picture number, 1 to 3, into the low byte and the choice of set into bit 0x100. Seed 7
// with cloudiness 0 gives 0x102, which record_background_path turns into RecPic_S_2.pcx.
int32_t record_background_kind(uint32_t seed, int32_t precipitation, int32_t cloudiness) {
    const int32_t n = static_cast<int32_t>(record_seed_reduce(seed) % 3) + 1;
    const bool s = precipitation == 1 || precipitation == 2 || cloudiness == 0;
    return n + (s ? 0x100 : 0);
}

std::string record_background_path(int32_t kind) {
    char path[64];
    std::snprintf(path, sizeof path, "gfx\\txt/rec/RecPic_%s_%d.pcx", (kind & 0x100) ? "S" : "N",
                  kind & 0xFF);
    return path;
}

// An unknown species gives 1, which keeps the lookup inside the table and the division in
// record_fish_zoom away from zero.
int32_t record_species_length(int32_t species) {
    return species >= 0 && species < 33 ? SPECIES_LENGTH[species] : 1;
}

// Shrinks long fish to fit the frame and enlarges others by 1.5 at most. Length 500 at scale 2
// gives 1.7 / 2 / 1 = 0.85; at scale 1 the 1.7 is cut to 1.5. A scale of 0 or less counts as 1.
double record_fish_zoom(float fishScaleY, int32_t species) {
    const double sy = fishScaleY > 0.0f ? fishScaleY : 1.0;
    return std::min(1.5, 1.7 / sy / (record_species_length(species) * 0.002));
}

// Shifts the scale bar to suit the zoom: 1.5 gives 150 and 0.85 gives -30. A zoom of 0.3 or less
// gives no shift.
int32_t record_bar_offset(double z) {
    if (z > 1.0) return static_cast<int32_t>((z - 1.0) * 300 + 0.5);
    if (z > 0.3) return static_cast<int32_t>(0.5 - (z - 0.3) * 1.4285715 * 40);
    return 0;
}

// Cuts the picture out of a plain surround, whose colour is read from the first pixel. False when
// there are no pixels or nothing stands out; the outputs are then left alone.
bool record_picture_crop(const uint32_t* pixels, int32_t width, int32_t height,
                         std::vector<uint32_t>* out, int32_t* outWidth, int32_t* outHeight) {
    if (!pixels || width <= 0 || height <= 0) return false;
    const uint32_t border = pixels[0];
    const auto at = [&](int32_t x, int32_t y) { return pixels[int64_t{y} * width + x]; };
    // The edges are searched along the middle row and the middle column alone, so the picture must
    // cross both. Parts that reach further out elsewhere are cut off.
    const int32_t midY = height / 2, midX = width / 2;
    int32_t left = -1, right = -1, top = -1, bottom = -1;
    for (int32_t x = 0; x < width && left < 0; ++x)
        if (at(x, midY) != border) left = x;
    for (int32_t x = width - 1; x >= 0 && right < 0; --x)
        if (at(x, midY) != border) right = x;
    for (int32_t y = 0; y < height && top < 0; ++y)
        if (at(midX, y) != border) top = y;
    for (int32_t y = height - 1; y >= 0 && bottom < 0; --y)
        if (at(midX, y) != border) bottom = y;
    if (left < 0 || right < 0 || top < 0 || bottom < 0) return false;
    const int32_t w = right - left + 1, h = bottom - top + 1;
    out->assign(static_cast<size_t>(w) * h, 0);
    for (int32_t y = 0; y < h; ++y)
        std::copy(pixels + int64_t{top + y} * width + left,
                  pixels + int64_t{top + y} * width + left + w, out->begin() + int64_t{y} * w);
    *outWidth = w;
    *outHeight = h;
    return true;
}

// Combines the player's aspect setting with the stretch between the set screen size and the real
// buffer. A 1280 by 1024 buffer for a 1280 by 720 setting gives 1 / 1.42, about 0.7; equal
// proportions give 1.
double record_aspect_factor() {
    const int32_t adjust = g_settings ? g_settings->AspectRatioAdjust : 0;
    const double f = adjust == 1 ? 0.8 : adjust == 2 ? 0.6 : 1.0;
    const double W = settings_screen_width(), H = settings_screen_height();
    const double dw = g_screenBufferWidth > 0 ? g_screenBufferWidth : W;
    const double dh = g_screenBufferHeight > 0 ? g_screenBufferHeight : H;
    if (W <= 0 || H <= 0 || dh <= 0) return f;
    return f * (dw / W) / (dh / H);
}

// ---- the picture ----

RecordPicture::RecordPicture() = default;

// The fish is not deleted, as its model belongs to the hole view.
RecordPicture::~RecordPicture() {
    // The task writes into this object, so it must have ended before anything is taken down.
    if (renderTask) {
        while (!renderTask->done.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        delete renderTask;
        renderTask = nullptr;
    }
    delete_object(scaleBar);
    delete_object(pin);
    delete_object(border);
    delete_object(backPlate);
    delete_object(snow);
    // Goes after the objects, which hold pointers to this camera.
    delete view;
    view = nullptr;
    if (background) SurfaceHandler::release(background);
    background = nullptr;
    // The timer writes to enlargeLevel by address, so it has to be gone before the object's memory
    // is.
    removeEnlargeTimer();
}

void RecordPicture::removeEnlargeTimer() {
    if (enlargeTimer && g_gameTimer) g_gameTimer->remove(enlargeTimer);
    enlargeTimer = 0;
}

// With no timer running or no game timer at all there is nothing to wait for, so this is true as
// well.
bool RecordPicture::enlargeSettled() {
    return !enlargeTimer || !g_gameTimer || g_gameTimer->isFinished(enlargeTimer);
}

// Animates between the normal level 0 and the enlarged level 1000. A change of target halfway
// starts a new timer from the level reached, so the picture turns back without a jump. With
// restart the level is set to the goal at once.
void RecordPicture::setEnlarged(bool target, bool restart) {
    if (target != enlarged || restart) {
        removeEnlargeTimer();
        if (restart) enlargeLevel = target ? 1000 : 0;
    }
    const int32_t goal = target ? 1000 : 0;
    // After a restart the level already equals the goal, so no timer is added.
    if (!enlargeTimer && enlargeLevel != goal && g_gameTimer) {
        std::lock_guard<std::recursive_mutex> hold(g_gameTimer->lock);
        enlargeTimer = g_gameTimer->add(enlargeLevel, goal, ENLARGE_MS, &enlargeLevel,
                                        TIMER_CURVE_SINE_IN_OUT | TIMER_KEEP);
    }
    enlarged = target;
}

// Also collects the finished task and deletes it, so it belongs on the thread that calls
// startRender. True when no task was started.
bool RecordPicture::renderFinished() {
    if (!renderTask) return true;
    if (!renderTask->done.load()) return false;
    delete renderTask;
    renderTask = nullptr;
    return true;
}

void RecordPicture::startRender(int32_t speciesIn, int32_t weightIn, int32_t precipitationIn,
                                int32_t cloudinessIn, uint32_t seedIn, double daylightIn) {
    // A request made while a task is running is dropped, not queued; the caller has to ask again
    // after renderFinished.
    if (renderTask && !renderTask->done.load()) return;
    delete renderTask;
    renderTask = nullptr;
    // The hole view's cache is the main thread's: the model is taken here.
    pendingScale_[0] = pendingScale_[1] = pendingScale_[2] = 1.0f;
    // The scales are reset to 1 above, for a hook that does not set them. Without a hook the
    // picture is drawn without a fish.
    pendingFish_ = g_recordFishSource.model
                       ? g_recordFishSource.model(speciesIn, weightIn, pendingScale_)
                       : nullptr;
    // Kept apart from the fields that draw reads, which change when build copies these over at its
    // end.
    pendingSpecies_ = speciesIn;
    pendingWeight_ = weightIn;
    pendingPrecipitation_ = precipitationIn;
    pendingCloudiness_ = cloudinessIn;
    pendingDaylight_ = daylightIn;
    // Argument 0 carries this object and argument 1 the seed, as taskBody unpacks them. Both must
    // be in place before the task starts.
    renderTask =
        ThreadTask::initWithArg(&RecordPicture::taskBody, reinterpret_cast<intptr_t>(this));
    renderTask->args[1] = static_cast<intptr_t>(seedIn);
    renderTask->start();
}

int32_t RecordPicture::taskBody(ThreadTask* task) {
    auto* picture = reinterpret_cast<RecordPicture*>(task->arg(0));
    picture->build(static_cast<uint32_t>(task->arg(1)));
    return 0;
}

// The object and its textures are made once; the faces are written anew for each picture.
void RecordPicture::buildSnow() {
    if (!snow) {
        snow = new obj_3d(SNOW_FACES);
        snow->reserve_vertices(SNOW_VERTICES);
        snow->viewCamera = view;
        snow->zTest = 0;
        snow->zWrite = 0;
        snow->ownLight = 0;
        snow->renderMode = OBJ_RENDER_ALPHA;
        TextureWrapper* rain = SurfaceHandler::load_with_effect(RAIN_TEXTURE, 64, 4, 0, 0);
        snow->add_texture(rain);
        snow->add_texture(scaled_alpha_copy(rain, "snow30Alpha", 0.3));
        snow->add_texture(scaled_alpha_copy(rain, "snow80Alpha", 0.8));
        if (rain) SurfaceHandler::release(rain); // the model holds its own user
    }
    const int32_t uv[6] = {obj_texcoord(2), obj_texcoord(48), obj_texcoord(2),
                           obj_texcoord(2), obj_texcoord(48), obj_texcoord(2)};
    snow->faceCount = 0;
    int32_t face = 0;
    for (const RecordFlake& f : flakes) {
        // Stops before a flake whose two faces would no longer both fit.
        if (face + 2 > SNOW_FACES) break;
        const int32_t s = f.size;
        // A flake is one triangle plus its copy turned half round the centre. At (10, 20) with
        // size 6 the corners are (10, 26), (16, 20), (10, 20), and the copy has the same numbers
        // negated. This doubles the flakes without further draws.
        snow->set_face(face++, {f.x, f.y + s, 0}, {f.x + s, f.y, 0}, {f.x, f.y, 0}, 1, uv);
        snow->set_face(face++, {-f.x, -f.y - s, 0}, {-f.x - s, -f.y, 0}, {-f.x, -f.y, 0}, 2, uv);
    }
    snow->faceCount = face;
    for (int32_t i = 0; i < face; ++i)
        snow->faces[i].flags = OBJ_FACE_TWO_SIDED;
    // Data built for the previous flakes must go before the new faces are built. With no faces the
    // object counts as absent and draw_pass skips it.
    snow->release_render_data();
    snow->renderDataPresent = face > 0 && snow->build_render_data() ? 1 : 0;
}

// Runs on the task's thread. The objects are kept between pictures, so a later build changes just
// what depends on the seed and the catch.
void RecordPicture::build(uint32_t seedIn) {
    seed = record_seed_reduce(seedIn);
    // The camera comes first, because the objects made below store its pointer.
    if (!view) view = new camera();
    // buildSnow reads the flakes, so they are worked out before it is called.
    flakes = record_flakes(seed, pendingPrecipitation_);
    buildSnow();
    if (!scaleBar) scaleBar = load_frame_object("gfx\\obj/misc/RecScaleAlpha.obj", view, false);
    if (!pin) pin = load_frame_object("gfx\\obj/misc/RecScalePin.obj", view, false);
    if (!border) border = load_frame_object("gfx\\obj/misc/RecBorder.obj", view, true);
    if (!backPlate) backPlate = load_plate("gfx\\obj/misc/RecBack.obj", view);
    const int32_t kind = record_background_kind(seed, pendingPrecipitation_, pendingCloudiness_);
    // The background is loaded again only when its kind changes; another seed often leads to the
    // same one.
    if (kind != backgroundKind) {
        if (background) SurfaceHandler::release(background);
        background = SurfaceHandler::load(record_background_path(kind).c_str(), nullptr, 256, 256,
                                          16, 0, 1, 0);
        if (backPlate && background) {
            // The first background fills a new texture slot on a plate that has none; later ones
            // replace it, so slots do not pile up.
            if (backPlate->textureSlotCount > 0)
                backPlate->replace_texture(0, background);
            else
                backPlate->add_texture(background);
        }
        backgroundKind = kind;
    }
    pose = record_pose(seed);
    plate = record_plate_window(seed, pendingWeight_);
    if (backPlate && backPlate->faceCount > 0) {
        for (int32_t i = 0; i < backPlate->faceCount; ++i) {
            obj_face& f = backPlate->faces[i];
            for (int c = 0; c < 3; ++c) {
                const int32_t v = f.corner[c];
                // Corners that point outside the vertex array keep their old texture coordinates.
                if (v < 0 || v >= backPlate->vertexCount) continue;
                const obj_vertex& p = backPlate->vertices[v];
                // The sign of a vertex position tells which edge it lies on, which needs a plate
                // centred on the origin. Left corners take u0 and the others u1; y picks v0 or v1
                // in the same way.
                f.uv[c][0] = obj_texcoord(p.x < 0 ? plate.u0 : plate.u1);
                f.uv[c][1] = obj_texcoord(p.y < 0 ? plate.v0 : plate.v1);
            }
        }
        // The texture coordinates are part of the render data, so it has to be rebuilt for the new
        // window to show.
        backPlate->release_render_data();
        backPlate->renderDataPresent = backPlate->build_render_data() ? 1 : 0;
    }
    fish = pendingFish_;
    for (int i = 0; i < 3; ++i)
        fishScale[i] = pendingScale_[i];
    species = pendingSpecies_;
    precipitation = pendingPrecipitation_;
    weight = pendingWeight_;
    daylight = pendingDaylight_;
    cloudiness = pendingCloudiness_;
    // Counts the draws since this build, so it starts again at 0.
    drawCount = 0;
}

namespace {

// Sets scale and light levels before each draw, so one object can be drawn twice with different
// values, as the border is. A missing object, or one without render data, is skipped.
void draw_pass(obj_3d* m, int32_t x, int32_t y, int32_t z, double scale, double ambient,
               double diffuse, const int32_t light[3]) {
    if (!m || !m->renderDataPresent) return;
    const auto s = static_cast<float>(scale);
    m->scaleX = m->scaleY = m->scaleZ = s;
    m->scaleFlag = s == 1.0f ? 0 : 1;
    m->ambientLevel = ambient;
    m->diffuseLevel = diffuse;
    m->draw_lit(x, y, z, light, 0.0, 0.0, 0.0);
}

} // namespace

// Draws the layers from back to front: plate, scale bar, pin, fish, snow and border. Plate, snow
// and border have no depth test, so this order decides what covers what.
void RecordPicture::draw(int32_t angle, int32_t x, int32_t y, float scale) {
    const int32_t W = settings_screen_width(), H = settings_screen_height();
    if (!view) view = new camera();
    ++drawCount;
    const double k = record_aspect_factor();
    if (W >= 1280)
        view->set_projection(static_cast<int32_t>(k * 1280), 720, 800);
    else
        view->set_projection(static_cast<int32_t>(k * 640), 480, 800);
    // Turns the level 0 to 1000 into a share from 0 to 1 that blends both scale and position.
    const double v = enlargeLevel / 1000.0;
    double s = scale;
    if (enlargedScale > 0.0f) s = scale + (enlargedScale - scale) * v;
    if (enlargeTimer && g_gameTimer && g_gameTimer->isFinished(enlargeTimer)) removeEnlargeTimer();
    if (hasEnlargedPosition) {
        // Halfway through, an x of 100 and an enlarged x of 500 give 300.
        x = static_cast<int32_t>(x + (enlargedX - x) * v + 0.5);
        y = static_cast<int32_t>(y + (enlargedY - y) * v + 0.5);
    }
    // The picture stays at the origin and the camera moves the opposite way. On a 1280 wide screen
    // x 0 puts the camera at 1900 and the middle at 0.
    const int32_t cx = static_cast<int32_t>(0.5 - (x - W / 2.0) * 3800.0 / W);
    const int32_t cy = static_cast<int32_t>(0.5 - (y - H / 2.0) * 2400.0 / H);
    view->set_view(cx, cy, -1800, 0.0f, 0.0f, static_cast<float>(angle));
    // Fish, scale bar and pin share this zoom, so the bar stays in proportion to the fish.
    const double z = record_fish_zoom(fishScale[1], species);
    const int32_t o = record_bar_offset(z);
    const int32_t P = static_cast<int32_t>(380 * s + 0.5);
    const int32_t B = static_cast<int32_t>(o * s + 0.5);
    const int32_t plateLight[3] = {50, 50, -5};
    const int32_t barLight[3] = {0, 50, -100};
    draw_pass(backPlate, 0, P, 0, 3.8 * s, 0.01, 0.4 + 0.3 * daylight, plateLight);
    if (scaleBar)
        scaleBar->renderModeValue = static_cast<float>(static_cast<int32_t>(400 * s + 0.5));
    draw_pass(scaleBar, 0, B, 0, z * s, 0.0, 1.0, barLight);
    // The pin rises with the weight up to a limit of 90, reached at 4000. A weight of 2000 gives
    // 45 - 10 = 35, scaled and added to the bar's position.
    const double pinY = (std::min(weight * 0.0225, 90.0) - 10) * z * s + B + 0.5;
    // Drawn at -10, towards the camera at -1800, so that the pin lies in front of the bar.
    draw_pass(pin, 0, static_cast<int32_t>(pinY), -10, z * s, 0.0, 1.0, barLight);
    if (fish) {
        // Even and odd poses show the fish from opposite sides and use different light levels.
        const bool even = (pose % 2) == 0;
        // The model is the hole view's: its camera and light levels go back
        // as they were.
        camera* previous = nullptr;
        // These defaults are what goes back when the fish has no first part to read the levels
        // from.
        double diffuse = 0.9, ambient = 0.1;
        if (fish->partCount > 0 && fish->parts[0] && fish->parts[0]->model) {
            previous = fish->parts[0]->model->viewCamera;
            diffuse = fish->parts[0]->model->diffuseLevel;
            ambient = fish->parts[0]->model->ambientLevel;
        }
        fish->set_camera(view);
        fish->set_clip_height(false, 0);
        if (fish->moves && fish->currentMove >= 0) {
            const int32_t len = fish->moves->scaled_length(fish->currentMove);
            // Freezes the move at a moment given by the pose: pose 850 in a move of length 300
            // gives 250. The length test avoids a modulo by zero.
            if (len > 0) fish->elapsed = pose % len;
        }
        // Applies the moment just chosen without letting time pass, so the fish holds still from
        // frame to frame.
        fish->animate(0);
        fish->set_draw_scale(static_cast<float>(fishScale[0] * s * z),
                             static_cast<float>(fishScale[1] * s * z), false,
                             static_cast<float>(fishScale[2] * s * z));
        fish->set_light_levels(even ? 0.6 : 0.5, even ? 0.4 : 0.5);
        fish->draw(0.0f, static_cast<float>(B), 0.0f, even ? -80.0f : 80.0f, 180.0f, 0.0f,
                   barLight);
        fish->set_light_levels(diffuse, ambient);
        fish->set_camera(previous);
    }
    if (precipitation == 1 || precipitation == 2) {
        // The snow is lit by the scene, so lighting is switched back on if the fish was drawn with
        // it off.
        if (g_renderSwitch[RENDER_SWITCH_LIGHTING] != 1)
            set_render_switch(RENDER_SWITCH_LIGHTING, 1);
        draw_pass(snow, 0, P, 0, 3.8 * s, 0.01, 0.8 + 0.2 * daylight, plateLight);
    }
    // A first, dim pass shifted by 8 gives the border a shadow; the bright pass further down
    // covers it at the true place.
    draw_pass(border, 8, P + 8, 0, 4.56 * s, 0.1, 0.2, plateLight);
    if (border && border->renderDataPresent) {
        for (int i = 0; i < 4; ++i) {
            int32_t px = 0, py = 0, pz = 0;
            // A corner whose position cannot be had keeps its previous values.
            if (border->get_vertex_screen_position(i, &px, &py, &pz)) {
                corners[i][0] = px;
                corners[i][1] = py;
            }
        }
    }
    draw_pass(border, 0, P, 0, 4.56 * s, 1.0, 0.7, plateLight);
    // Opens the viewport to the full screen again for whatever is drawn next.
    set_device_viewport(0, 0, W, H);
}

// ---- export ----

bool record_picture_copy_to_clipboard(RecordPicture* picture, void (*decorate)(RecordPicture*)) {
    if (!picture || !picture->renderFinished()) return false;
    const int32_t W = settings_screen_width(), H = settings_screen_height();
    // The crop takes the colour of the first pixel as surround, so the buffer must be plain before
    // the picture is drawn.
    clear_depth_buffer();
    clear_back_buffer(false);
    // Jumps to the normal size without animation, so that the draw uses exactly the position and
    // scale passed to it.
    picture->setEnlarged(false, true);
    picture->draw(0, W / 2, static_cast<int32_t>(0.4 * H), W >= 1280 ? 1.1f : 0.55f);
    // Called before the buffer is read, so that what the caller adds becomes part of the copy.
    if (decorate) decorate(picture);
    // Leaves the picture fully enlarged, whatever its state was before the call.
    picture->setEnlarged(true, true);
    void* memory = nullptr;
    int32_t pitch = 0, width = 0, height = 0;
    std::vector<uint32_t> grab;
    if (lock_back_buffer(&memory, &pitch, &width, &height)) {
        grab.resize(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0));
        const auto* rows = static_cast<const uint8_t*>(memory);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                // Rows are stepped by the pitch in bytes, which can be more than two bytes times
                // the width.
                const uint16_t p = pcx_pixels::load16(rows + int64_t{y} * pitch + x * 2);
                // Widens 5, 6 and 5 bit channels to 8 bits so that full stays full: 31 and 63 both
                // become 255, and a red of 16 becomes 131.
                const uint32_t r = ((p >> 11) & 31) * 255 / 31, g = ((p >> 5) & 63) * 255 / 63,
                               b = (p & 31) * 255 / 31;
                grab[static_cast<size_t>(y) * width + x] = 0xFF000000u | (r << 16) | (g << 8) | b;
            }
        unlock_back_buffer();
    }
    // Wipes the export drawing, so that it does not show up in the next frame.
    clear_back_buffer(false);
    std::vector<uint32_t> cropped;
    int32_t cw = 0, ch = 0;
    // When the buffer could not be locked the width is still 0, and the crop fails here.
    if (!record_picture_crop(grab.data(), width, height, &cropped, &cw, &ch)) return false;
    record_export_busy = true;
    if (!clipboard_put_bitmap(cw, ch, cropped.data())) {
        record_export_busy = false;
        debug_log_line("The record picture could not be put on the clipboard.");
        return false;
    }
    record_export_done();
    return true;
}

// Ends the export and starts the time for the copied message.
void record_export_done() {
    record_export_busy = false;
    record_export_message_time = game_now();
    // 0 means "none": a copy at the clock's first millisecond still shows.
    if (record_export_message_time == 0) record_export_message_time = 1;
}

// Shown for three seconds after a copy, and not at all before the first one.
bool record_copied_message_shown() {
    return record_export_message_time != 0 &&
           timer_clock_difference(record_export_message_time, game_now()) < COPIED_MESSAGE_MS;
}

void record_copied_message_draw(int32_t x, int32_t y) {
    if (!record_copied_message_shown() || !g_smallFont) return;
    font* f = g_smallFont;
    const char* text = get_text(1123);
    const int32_t W = settings_screen_width();
    const int32_t w = f->text_width(text);
    int32_t left = x - w / 2;
    // Keeps the text 10 pixels inside the screen. With a width of 640, a text of 200 and x 600 the
    // left edge moves from 500 to 430. For a text too wide to fit, the left margin wins.
    left = std::max(10, std::min(left, W - 10 - w));
    f->set_color(200, 200, 255);
    f->begin_shadow_default();
    f->draw_text(left, y - f->line_height() / 2, text);
    f->end_shadow();
}
