#pragma once
// Our DirectDraw 7 / Direct3D 7 stand-in: include this one header for the
// display object, surfaces, the device, vertex buffers, records and codes.

#include "platform/d3d/d3d_call_log.h"
#include "platform/d3d/d3d_types.h"
#include "platform/d3d/direct3d.h"
#include "platform/d3d/direct3d_device.h"
#include "platform/d3d/direct_draw.h"
#include "platform/d3d/direct_draw_surface.h"
