// The lake view: the camera's view state, picking, the object visibility
// pass and drawing the lake.
#include <cmath>

#include "lake/lake.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"

void camera_eye_and_direction(const camera& view, double eye[3], double direction[3]) {
    // The view matrix is rigid (rows are the camera axes in world space):
    // the eye is where the translation row comes back to the origin.
    const auto& m = view.view.m;
    for (int i = 0; i < 3; ++i) {
        eye[i] = -(m[3][0] * m[i][0] + m[3][1] * m[i][1] + m[3][2] * m[i][2]);
        direction[i] = m[i][2];
    }
}

void lake::set_camera(camera* view) {
    for (LakeAreaLists& lists : areaLists) {
        if (lists.terrain) lists.terrain->viewCamera = view;
        if (lists.powerLineMesh) lists.powerLineMesh->viewCamera = view;
        for (ListNode* n = lists.placedObjects.head->next; n != lists.placedObjects.tail;
             n = n->next) {
            auto* o = static_cast<objinfo*>(n->item);
            if (o->ownModel) o->ownModel->viewCamera = view;
            if (o->shadowModel) o->shadowModel->viewCamera = view;
            if (o->animatedModel) o->animatedModel->set_camera(view);
        }
        for (List* meshes : {&lists.meshListA, &lists.meshListB})
            for (ListNode* n = meshes->head->next; n != meshes->tail; n = n->next)
                static_cast<obj_3d*>(n->item)->viewCamera = view;
    }
    for (LakeModelSlot& slot : models)
        if (slot.model) slot.model->viewCamera = view;
    for (GroundShadowEntry& e : groundShadows)
        if (e.shadow) e.shadow->viewCamera = view;
    for (ListNode* n = movableObjects.head->next; n != movableObjects.tail; n = n->next) {
        auto* m = static_cast<objinfo*>(n->item);
        if (m->ownModel) m->ownModel->viewCamera = view;
        if (m->shadowModel) m->shadowModel->viewCamera = view;
        if (m->animatedModel) m->animatedModel->set_camera(view);
    }
    if (movableShadowMesh) movableShadowMesh->viewCamera = view;
    scenery_set_camera(view);
}
