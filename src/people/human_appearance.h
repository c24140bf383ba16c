#pragma once
// The looks and voices of the people: which figure and clothes texture an
// appearance type wears, its accessory on the head, its body shape, and the
// voice sets the profile editor steps through.

#include <cstdint>

class Hier_obj;

constexpr int32_t HUMAN_ACCESSORY_PART = 22;
constexpr int32_t HUMAN_VOICE_COUNT = 6;

// The figure script of the appearance type (static storage).
const char* human_model_file(int32_t type);
// The clothes texture of the type: a new 260-byte text the caller frees
// with delete[].
char* human_texture_file(int32_t type);
// 0 hides the head part, 1 leaves it, 2..13 an accessory model.
int32_t human_accessory_index(int32_t type);
// The accessory model and its scale, or null (indices 0 and 1).
const char* human_accessory_model_file(int32_t index, float* scale);
// The accessory texture, or null (the model's own texture is kept).
const char* human_accessory_texture_file(int32_t index);
// The scale factors (x, y, z; y vertical) of body part 0..21 for the type.
void human_body_shape_factors(int32_t type, int32_t part, float out[3]);
// Writes the factors into the figure's part models.
void human_apply_body_shape(Hier_obj* model, int32_t type);

// The voice cycle 0, 1, 2, 4, 5, 3; voice 5 only with the career prize won.
int32_t human_next_voice(int32_t voice);
int32_t human_previous_voice(int32_t voice);
// A sample sound id of the voice, -1 for voice 6 and above.
int32_t human_voice_sample_sound(int32_t voice);
int32_t human_random_voice();
// Which of the three samples the profile editor plays next (0..2; any other
// value draws one).
extern int32_t g_voiceSampleCounter;
