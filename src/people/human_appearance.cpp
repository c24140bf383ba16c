/*
 * Turns an appearance type number into a model file, a texture file, an accessory and body-part
 * scales, and picks the voices. Types below 57 use the plain figure, 57 to 68 the team figures,
 * 100 to 2000 the add-on figures in blocks of 40, and the rest the second model. The file and
 * index functions only look things up; human_apply_body_shape is the one that changes a figure, so
 * it has to run after the model is loaded. Voice 5 is offered only when the current campaign
 * profile has unlocked its prize.
 */
#include "people/human_appearance.h"

#include <cstdio>

#include "career/challenge/challenge_game.h"
#include "career/profiles/campaign_player.h"
#include "core/random.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"

int32_t g_voiceSampleCounter = 0;

namespace {

constexpr const char* kPlainModel = "gfx\\3ds/human.3ds";
constexpr const char* kSecondModel = "gfx\\3ds/human2.3ds";
// Equal to the buffers human.cpp copies the name into, so a name that fits here fits there.
constexpr int32_t kTextureSize = 260;

struct Accessory {
    const char* model; // under gfx\obj/hum2/
    float scale;
    const char* texture; // under gfx\txt/hum2/
};

// Indices 0 and 1 carry no model.
const Accessory kAccessories[14] = {
    {nullptr, 0.0f, nullptr},
    {nullptr, 0.0f, nullptr},
    {"gfx\\obj/hum2/a_karva.obj", 0.207f, "gfx\\txt/hum2/a_karva1.pcx"},
    {"gfx\\obj/hum2/a_karva.obj", 0.207f, "gfx\\txt/hum2/a_karva2.pcx"},
    {"gfx\\obj/hum2/a_karva.obj", 0.207f, "gfx\\txt/hum2/a_karva3.pcx"},
    {"gfx\\obj/hum2/a_pipo.obj", 0.18f, "gfx\\txt/hum2/a_pipo1.pcx"},
    {"gfx\\obj/hum2/a_pipo.obj", 0.18f, "gfx\\txt/hum2/a_pipo2.pcx"},
    {"gfx\\obj/hum2/a_pipo.obj", 0.18f, "gfx\\txt/hum2/a_pipo3.pcx"},
    {"gfx\\obj/hum2/a_lippis1.obj", 0.216f, "gfx\\txt/hum2/a_lippis1.pcx"},
    {"gfx\\obj/hum2/a_lippis1.obj", 0.198f, "gfx\\txt/hum2/a_lippis2.pcx"},
    {"gfx\\obj/hum2/a_lippis2.obj", 0.198f, "gfx\\txt/hum2/a_lippis3.pcx"},
    {"gfx\\obj/hum2/a_suikka1.obj", 0.18f, "gfx\\txt/hum2/a_suikka1.pcx"},
    {"gfx\\obj/hum2/a_suikka2.obj", 0.18f, "gfx\\txt/hum2/a_suikka2.pcx"},
    {"gfx\\obj/hum2/a_hattu.obj", 0.18f, nullptr},
};

// Accessories of the types 57..68.
const int32_t kAccessoryOfType[12] = {8, 9, 12, 2, 2, 3, 5, 11, 13, 0, 10, 0};

// Figures of the types 57..68: 0 the thin figure with the flat cap, 1 the
// thin one, 2 the broad one.
const char* const kTeamModels[3] = {"gfx\\3ds/human2_t_f.3ds", "gfx\\3ds/human2_t.3ds",
                                    "gfx\\3ds/human2_m.3ds"};
const int32_t kTeamModelOfType[12] = {0, 1, 0, 1, 0, 1, 1, 1, 2, 1, 0, 0};

// Stepping order of the voices, with each one listed once: 4 is followed by 5, then 3, then back
// to 0.
const int32_t kVoiceCycle[HUMAN_VOICE_COUNT] = {0, 1, 2, 4, 5, 3};
// Indexed by the voice number itself, not by its place in the cycle.
const int32_t kVoiceSamples[HUMAN_VOICE_COUNT][3] = {
    {22, 30, 35}, {44, 52, 49}, {91, 98, 83}, {108, 107, 112}, {152, 126, 134}, {185, 156, 161},
};

bool prize_voice_unlocked() {
    const CampaignPlayer* profile = g_currentCampaignPlayer;
    // Without a profile or its challenge data the voice counts as locked.
    return profile && profile->challenge &&
           profile->challenge->isPrizeUnlocked(PRIZE_SPEECH_SET, 5);
}

// The body-part set that the broad and the team figures widen.
bool in_wide_set(int32_t part) {
    // Parts 3, 6 and everything from 15 up are outside the set and keep their size.
    switch (part) {
    case 0:
    case 1:
    case 2:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
        return true;
    default:
        return false;
    }
}

void set3(float out[3], float a, float b, float c) {
    out[0] = a;
    out[1] = b;
    out[2] = c;
}

// The voice's place in the cycle, -1 when it is not there.
int32_t cycle_position(int32_t voice) {
    for (int32_t i = 0; i < HUMAN_VOICE_COUNT; ++i)
        if (kVoiceCycle[i] == voice) return i;
    return -1;
}

// Steps through the cycle; a voice outside it gives voice 0.
int32_t step_voice(int32_t voice, int32_t direction) {
    int32_t i = cycle_position(voice);
    if (i < 0) return 0;
    // Passes over voice 5 while it is locked: forward from 4 this gives 3. The other voices always
    // end the loop, so it cannot run forever.
    do {
        // Adding the count keeps the remainder from going negative when stepping back: from place
        // 0, (0 - 1 + 6) % 6 is 5, which is voice 3.
        i = (i + direction + HUMAN_VOICE_COUNT) % HUMAN_VOICE_COUNT;
    } while (kVoiceCycle[i] == 5 && !prize_voice_unlocked());
    return kVoiceCycle[i];
}

} // namespace

const char* human_model_file(int32_t type) {
    // An add-on name is written into this one buffer, and the next call for an add-on type
    // overwrites it; the other results are constants.
    static char addOn[64];
    if (type < 57) return kPlainModel;
    // Type 65 has table index 8, which holds 2 and so gives the broad figure.
    if (type <= 68) return kTeamModels[kTeamModelOfType[type - 57]];
    if (type < 100 || type > 2000) return kSecondModel;
    // The quotient picks the model and human_texture_file uses the remainder. Type 225 gives 125 /
    // 40 = 3, so human_add_03, and remainder 5, so add_hum_05. Types 100 to 139 are block 0, which
    // stays on the plain model.
    const int32_t k = (type - 100) / 40;
    if (k == 0) return kPlainModel;
    std::snprintf(addOn, sizeof addOn, "gfx\\3ds/human_add_%02d.3ds", k);
    return addOn;
}

// The result comes from new[] and belongs to the caller, who must free it with delete[].
char* human_texture_file(int32_t type) {
    char* out = new char[kTextureSize];
    // The types 3 to 56 use the number type + 2, so 3 gives hum_tex5 and 56 gives hum_tex58. Types
    // up to 0, 70 to 99 and above 2000 use 16, which is also the number of type 14.
    if (type <= 0)
        std::snprintf(out, kTextureSize, "gfx\\txt/hum/hum_tex%d.pcx", 16);
    else if (type == 1)
        std::snprintf(out, kTextureSize, "gfx\\txt/hum/hum_tex%d.pcx", 3);
    else if (type == 2)
        std::snprintf(out, kTextureSize, "gfx\\txt/hum/hum_tex%d.pcx", 2);
    else if (type < 57)
        std::snprintf(out, kTextureSize, "gfx\\txt/hum/hum_tex%d.pcx", type + 2);
    else if (type <= 69)
        std::snprintf(out, kTextureSize, "gfx\\txt/hum2/new_hum%02d.pcx", type);
    else if (type < 100 || type > 2000)
        std::snprintf(out, kTextureSize, "gfx\\txt/hum/hum_tex%d.pcx", 16);
    else
        std::snprintf(out, kTextureSize, "gfx\\txt/hum/add_hum_%02d.pcx", (type - 100) % 40);
    return out;
}

// Outside 57 to 68 the result is 1, which leaves the figure's own part alone. The types 66 and 68
// give 0, which hides it.
int32_t human_accessory_index(int32_t type) {
    if (type >= 57 && type <= 68) return kAccessoryOfType[type - 57];
    return 1;
}

// Returns null for the indices 0 and 1 and for any outside 0 to 13, and then leaves scale
// unchanged. The scale pointer may be null.
const char* human_accessory_model_file(int32_t index, float* scale) {
    if (index < 0 || index > 13 || !kAccessories[index].model) return nullptr;
    if (scale) *scale = kAccessories[index].scale;
    return kAccessories[index].model;
}

// A null result does not mean that there is no accessory: index 13 has a model without a texture.
const char* human_accessory_texture_file(int32_t index) {
    if (index < 0 || index > 13) return nullptr;
    return kAccessories[index].texture;
}

void human_body_shape_factors(int32_t type, int32_t part, float out[3]) {
    // Written first, so a type or part without a case below keeps its natural size.
    set3(out, 1.0f, 1.0f, 1.0f);
    if (part >= 20) return;
    switch (type) {
    case 48:
        set3(out, 0.9f, 1.0f, 0.9f);
        break;
    case 51:
        // Types 48 and 51 to 55 scale every part below 20, with special values for some; from 57
        // on only the wide set changes.
        if (part == 7)
            set3(out, 1.2f, 1.0f, 1.4f);
        else if (part == 8)
            set3(out, 1.0f, 1.1f, 1.0f);
        else
            set3(out, 1.2f, 1.0f, 1.2f);
        break;
    case 52:
    case 53:
        if (part == 8)
            set3(out, 0.6f, 0.94f, 0.6f);
        else
            set3(out, 0.7f, 1.0f, 0.7f);
        break;
    case 54:
    case 55:
        if (part == 7)
            set3(out, 1.2f, 1.2f, 1.2f);
        else if (part == 8)
            set3(out, 1.1f, 1.2f, 1.1f);
        else
            set3(out, 1.2f, 1.0f, 1.2f);
        break;
    case 56:
        if (part == 0) set3(out, 1.2f, 1.0f, 1.2f);
        if (part == 7) set3(out, 1.2f, 0.8f, 1.2f);
        break;
    case 57:
        if (in_wide_set(part)) set3(out, 1.15f, 1.0f, 1.2f);
        break;
    case 58:
        if (in_wide_set(part)) set3(out, 1.0f, 1.0f, 1.1f);
        break;
    case 59:
    case 60:
        if (in_wide_set(part)) set3(out, 1.1f, 1.0f, 1.1f);
        break;
    case 61:
    case 62:
        if (in_wide_set(part)) set3(out, 1.15f, 1.0f, 1.15f);
        break;
    case 67:
    case 68:
        if (in_wide_set(part)) set3(out, 1.3f, 1.0f, 1.3f);
        break;
    default:
        break;
    }
}

// Writes absolute scales instead of multiplying, so it can be repeated, and a change of type
// brings parts without factors back to 1.
void human_apply_body_shape(Hier_obj* model, int32_t type) {
    if (!model) return;
    for (int32_t part = 0; part <= 21 && part < HIER_MAX_PARTS; ++part) {
        Hier_part* p = model->parts[part];
        if (!p || !p->model) continue;
        float f[3];
        human_body_shape_factors(type, part, f);
        obj_3d* m = p->model;
        // The stored scales come from the same constants, so the exact comparison holds and
        // unchanged parts avoid the rebuild below.
        if (m->scaleX == f[0] && m->scaleY == f[1] && m->scaleZ == f[2]) continue;
        m->scaleX = f[0];
        m->scaleY = f[1];
        m->scaleZ = f[2];
        m->scaleFlag = (f[0] != 1.0f || f[1] != 1.0f || f[2] != 1.0f) ? 1 : 0;
        // Render data that already exists was made with the old scale, so it is built again after
        // the new scale and flag are set.
        if (p->renderReady) m->build_render_data();
    }
}

int32_t human_next_voice(int32_t voice) {
    return step_voice(voice, 1);
}

int32_t human_previous_voice(int32_t voice) {
    return step_voice(voice, -1);
}

int32_t human_voice_sample_sound(int32_t voice) {
    if (voice < 0 || voice >= HUMAN_VOICE_COUNT) return -1;
    // A counter of 0 to 2 chooses the sample directly and any other value draws one at random. The
    // counter is only read here, not advanced.
    int32_t which = g_voiceSampleCounter;
    if (which < 0 || which > 2) which = random_int(3);
    return kVoiceSamples[voice][which];
}

int32_t human_random_voice() {
    // Voice 5 stands last so that drawing from the first four leaves it out while locked. Voice 3
    // is not drawn at all and is reached only by stepping.
    static const int32_t kVoices[5] = {0, 1, 2, 4, 5};
    return kVoices[random_int(prize_voice_unlocked() ? 5 : 4)];
}
