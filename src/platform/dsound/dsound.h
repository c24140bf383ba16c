#pragma once
// Our DirectSound stand-in: include this one header for devices, buffers,
// formats and result codes.

#include "platform/dsound/direct_sound_buffer.h"
#include "platform/dsound/direct_sound_device.h"
#include "platform/dsound/dsound_types.h"
