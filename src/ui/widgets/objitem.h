#pragma once
// objitem: a menu item that shows a 3D model (or an animated part tree)
// placed so that its menu position maps onto the screen, turning while the
// pointer is over it and returning to its rest angles otherwise. Its hit box
// is the model's projected bounding box, measured at the first draw.

#include <cstdint>

#include "render/camera.h"
#include "ui/widgets/menuitem.h"

class obj_3d;
class Hier_obj;

class objitem : public menuitem {
public:
    // The model is not owned.
    objitem(obj_3d* model, int32_t depth, int type);
    objitem(Hier_obj* tree, int32_t depth, int type);

    void draw(int32_t offsetX, int32_t offsetY) override;
    void update(bool leftClick, bool rightClick, bool suppress) override;
    int hit_test() override;
    void get_rect(int32_t* left, int32_t* right, int32_t* top, int32_t* bottom) override;
    int32_t width() override;
    int32_t height() override;
    int hitbox_class() const override { return MENU_HITBOX_OBJECT; }

    obj_3d* model = nullptr;
    Hier_obj* tree = nullptr;
    camera view;
    int32_t z = 0;
    float angles[3] = {0, 0, 0};
    float restAngles[3] = {0, 0, 0};
    float scaleFactor = 1.0f;
    // Projected bounding box on screen; -1 until measured.
    int32_t minX = -1, maxX = -1, minY = -1, maxY = -1;

private:
    void measure_box();
};
