/*
 * Shows a 3D model or part tree at a menu position, by turning the pixel offset from a screen
 * centre into world units at the item's depth. Drawing a model for the first time also measures
 * the screen box of its vertices, which width, height and hit_test then use. Until that box exists
 * the size is 0 and nothing can be hit.
 */
#include "ui/widgets/objitem.h"

#include <algorithm>

#include "core/settings.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"
#include "ui/widgets/menu_input.h"

namespace {
constexpr int32_t kProjectionDistance = 800;
constexpr double kUnitsPerPixel = 0.00125;
const int32_t kLight[3] = {100, 0, -1000};
} // namespace

objitem::objitem(obj_3d* m, int32_t depth, int type) : menuitem(type), model(m), z(depth) {}

objitem::objitem(Hier_obj* t, int32_t depth, int type) : menuitem(type), tree(t), z(depth) {}

int32_t objitem::width() {
    return minX < 0 ? 0 : maxX - minX;
}

int32_t objitem::height() {
    return minY < 0 ? 0 : maxY - minY;
}

void objitem::get_rect(int32_t* left, int32_t* right, int32_t* top, int32_t* bottom) {
    *left = x;
    *right = x + width();
    *top = y;
    *bottom = y + height();
}

int objitem::hit_test() {
    // This box is already in screen pixels, so absX and the grown margins play no part. Its edges
    // do not count as inside.
    if (!drawn || minX < 0) return 0;
    const int32_t px = ui_pointer_x(), py = ui_pointer_y();
    return (px > minX && px < maxX && py > minY && py < maxY) ? 1 : 0;
}

void objitem::update(bool, bool, bool suppress) {
    // While highlighted the angles are left alone, so a turn applied to them builds up; otherwise
    // they snap back to the rest angles.
    if (selectable && hit_test() && !suppress) {
        highlighted = 1;
        return;
    }
    highlighted = 0;
    std::copy(restAngles, restAngles + 3, angles);
}

void objitem::measure_box() {
    if (!model) return;
    int32_t lowX = 1 << 30, highX = -(1 << 30), lowY = 1 << 30, highY = -(1 << 30);
    for (int32_t i = 0; i < model->vertexCount; ++i) {
        int32_t sx, sy, sz;
        if (!model->get_vertex_screen_position(i, &sx, &sy, &sz)) continue;
        lowX = std::min(lowX, sx);
        highX = std::max(highX, sx);
        lowY = std::min(lowY, sy);
        highY = std::max(highY, sy);
    }
    // No vertex could be projected: the box stays at -1, and the next draw tries again.
    if (lowX > highX) return;
    // A measured minX must not be negative, since below 0 means unmeasured. A model reaching past
    // the left or top edge is cut at 0.
    minX = std::max(lowX, 0);
    maxX = std::max(highX, 0);
    minY = std::max(lowY, 0);
    maxY = std::max(highY, 0);
}

void objitem::draw(int32_t offsetX, int32_t offsetY) {
    menuitem::draw(offsetX, offsetY);
    if (!visible || (!model && !tree)) return;
    const int32_t sw = settings_screen_width(), sh = settings_screen_height();
    view.set_projection(sw, sh, kProjectionDistance);
    view.set_view(0, 0, 0, 0.0f, 0.0f, 0.0f);
    // World units per pixel grow with depth: 1 at z 0, 2 at z 800. On a 1024 wide screen a menu
    // position of 712 lies 200 pixels right of the middle, so wx is 200 or 400. Vertically the
    // origin is five twelfths down, 320 of 768.
    const double perPixel = (z + kProjectionDistance) * kUnitsPerPixel;
    const int32_t wx = static_cast<int32_t>((x + offsetX - sw / 2) * perPixel);
    const int32_t wy = static_cast<int32_t>((y + offsetY - sh * 0.4166666666666667) * perPixel);
    if (model) {
        // The model may be used elsewhere, so its scale and flag are saved here and put back after
        // the draw.
        const float sx = model->scaleX, sy = model->scaleY, sz = model->scaleZ;
        const uint8_t flag = model->scaleFlag;
        if (scaleFactor != 1.0f) {
            model->scaleX = sx * scaleFactor;
            model->scaleY = sy * scaleFactor;
            model->scaleZ = sz * scaleFactor;
            model->scaleFlag = 1;
        }
        model->viewCamera = &view;
        model->draw_lit(wx, wy, z, kLight, angles[0], angles[1], angles[2]);
        // Measured once, while the draw's camera and scale still apply. Setting minX back to -1
        // makes the next draw measure again.
        if (minX < 0) measure_box();
        model->scaleX = sx;
        model->scaleY = sy;
        model->scaleZ = sz;
        model->scaleFlag = flag;
    } else {
        tree->set_camera(&view);
        if (scaleFactor != 1.0f) tree->set_draw_scale(scaleFactor, scaleFactor, true, scaleFactor);
        tree->draw(static_cast<float>(wx), static_cast<float>(wy), static_cast<float>(z), angles[0],
                   angles[1], angles[2], kLight);
        if (scaleFactor != 1.0f) tree->set_draw_scale(1.0f, 1.0f, true, 1.0f);
    }
}
