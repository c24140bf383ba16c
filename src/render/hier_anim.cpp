// Playing the moves of a part tree, posing its parts and drawing them.
#include <algorithm>
#include <cmath>

#include "render/hier_obj.h"

#include "core/game_clock.h"
#include "render/matrix.h"
#include "render/obj_3d.h"
#include "render/render_state.h"

namespace {

int32_t clamp_int(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

bool valid_move(int32_t m) {
    return m >= 0 && m < HIER_MAX_MOVES;
}

// The vertex of a model, or the origin when there is no such vertex.
obj_vertex vertex_or_origin(const obj_vertex* list, const obj_3d* m, int32_t index) {
    if (!list || index < 0 || index >= m->vertexCount) return obj_vertex{};
    return list[index];
}

// Both counts must be zero before a merge, because place_and_merge then appends the tree to the
// mesh part by part.
void empty_mesh(obj_3d* m) {
    if (!m) return;
    m->faceCount = 0;
    m->vertexCount = 0;
}

} // namespace

// The root part alone decides for the whole tree: one matrix per part when it is renderReady,
// otherwise a single merged mesh. Posing, drawing and point queries all branch on this answer.
bool Hier_obj::matrix_posing() const {
    return parts[0] && parts[0]->renderReady;
}

// Rewrites hidden for every part present, so a part hidden by the previous move shows again unless
// this move disables it too.
void Hier_obj::start_move(int32_t move) {
    if (!moves || !valid_move(move)) return;
    for (int32_t i = 0; i < HIER_MAX_PARTS; ++i)
        if (parts[i]) parts[i]->hidden = moves->disabled[move][i];
}

// Takes effect at the next animate, where a currentMove of -1 drops the old move's time. Only
// loaded moves are accepted: with a moveCount of 3, move 3 returns -1 and the running move goes
// on.
int Hier_obj::set_move(int32_t move) {
    if (!moves || move < 0 || move >= moves->moveCount || move >= HIER_MAX_MOVES) return -1;
    pendingMove = move;
    currentMove = -1;
    return 0;
}

// Adds ms to elapsed, carries the time over finished moves, then writes the part angles and the
// position track for that moment. An ms of zero or less poses without advancing. Returns -1 when
// there are no moves, or when none is running or pending.
int Hier_obj::animate(int32_t ms) {
    obj_3d* root = parts[0] ? parts[0]->model : nullptr;
    if (root && mergedMesh) {
        mergedMesh->renderMode = root->renderMode;
        mergedMesh->renderModeValue = root->renderModeValue;
    }
    if (!moves) return -1;
    int64_t t = elapsed;
    if (ms > 0) t += ms;

    auto switch_to = [&](int32_t move) {
        currentMove = move;
        start_move(currentMove);
        moves->apply_pending_scales();
    };
    // With no running move, a pending one starts at time 0 and the ms just added is dropped.
    if (!valid_move(currentMove)) {
        currentMove = -1;
        t = 0;
        if (valid_move(pendingMove)) switch_to(pendingMove);
        pendingMove = -1;
    }
    if (currentMove == -1) {
        elapsed = 0;
        return -1;
    }

    // Each pass takes one whole move out of t. With a length of 100 and a t of 130, the first pass
    // leaves 30 for the move that follows. The limit of five ends the loop for moves of length 0,
    // which would never use up t.
    for (int step = 0; step < 5; ++step) {
        const int64_t length = moves->scaled_length(currentMove);
        if (t < length) break;
        t -= length;
        if (valid_move(pendingMove)) {
            switch_to(pendingMove);
            pendingMove = -1;
            continue;
        }
        const int32_t next = moves->nextMove[currentMove];
        // A next move outside the table (-1 among them) restarts the move.
        if (next != currentMove && valid_move(next)) {
            switch_to(next);
            // The flag read here belongs to the move just entered: when it is zero, time left over
            // beyond that move waits for the next call.
            if (!moves->continueFlag[currentMove]) break;
        }
    }

    // Time still past the end poses the move's last millisecond, while over keeps the excess for
    // elapsed. With a length of 100 and a t of 130, over is 31, t becomes 99 and elapsed is stored
    // as 130.
    int64_t over = 0;
    const int64_t length = moves->scaled_length(currentMove);
    if (t >= length) {
        over = t - length + 1;
        t = length - 1;
        moves->apply_pending_scales();
    }
    const int32_t at = clamp_int(t);

    // Three floats are written through angleSlot even when the slot has no keys (they are zeros
    // then), so every part present needs a valid target.
    for (int32_t i = 0; i < partCount && i < HIER_MAX_PARTS; ++i)
        if (parts[i]) moves->values_at(currentMove, i, at, parts[i]->angleSlot);
    // The position track sits in the key slot after those of the parts: with 5 parts, slots 0 to 4
    // hold angles and slot 5 moves the root.
    float track[3];
    moves->values_at(currentMove, std::min(partCount, HIER_MAX_PARTS), at, track);
    // Adding 0.5 and truncating toward zero turns 3.6 into 4, but -3.6 into -3.
    for (int i = 0; i < 3; ++i)
        // The track offsets the root from where the owner draws it; far
        // beyond any lake it would only break the placed parts' integers.
        positionTrack[i] = std::clamp(hier_scaled_int(track[i] + 0.5, 1.0), -HIER_MAX_TRACK_OFFSET,
                                      HIER_MAX_TRACK_OFFSET);

    if (parts[0]) {
        if (matrix_posing()) {
            const double s = root ? root->scaleX : 1.0;
            // The root's position: each track coordinate times the render
            // scale x, plus 0.5, truncated.
            float p[3];
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<float>(hier_scaled_int(positionTrack[i] * s + 0.5, 1.0));
            parts[0]->update_matrix(p[0], p[1], p[2], rootAngles[0], rootAngles[1], rootAngles[2]);
        } else {
            // Placed and merged when a draw or a point query wants it: a
            // game that draws nothing never merges.
            for (int i = 0; i < 3; ++i) {
                waitingAt_[i] = positionTrack[i];
                waitingAngles_[i] = rootAngles[i];
            }
            poseWaiting_ = true;
        }
    }
    elapsed = clamp_int(t + over);
    return 0;
}

// Does the merge that animate put off, once per pose: whichever of draw, draw_shadows and
// get_point_position comes first pays for it, and the others find poseWaiting_ cleared. A pose
// left waiting is dropped if the root has become renderReady since.
void Hier_obj::finish_pose() const {
    if (!poseWaiting_) return;
    poseWaiting_ = false;
    if (!parts[0] || matrix_posing()) return;
    empty_mesh(mergedMesh);
    empty_mesh(mergedShadowMesh);
    parts[0]->place_and_merge(mergedMesh, waitingAt_[0], waitingAt_[1], waitingAt_[2],
                              waitingAngles_[0], waitingAngles_[1], waitingAngles_[2],
                              mergedShadowMesh);
}

// Poses the tree at the origin with no root turn, using the childAngles as they stand. The waiting
// pose is cancelled first, or the next draw would merge it over this one.
void Hier_obj::compute_pose() {
    poseWaiting_ = false;
    if (!parts[0]) return;
    if (matrix_posing()) {
        parts[0]->update_matrix(0, 0, 0, 0, 0, 0);
    } else {
        empty_mesh(mergedMesh);
        empty_mesh(mergedShadowMesh);
        parts[0]->place_and_merge(mergedMesh, 0, 0, 0, 0, 0, 0, mergedShadowMesh);
    }
    if (parts[0]->model && mergedMesh) {
        mergedMesh->renderMode = parts[0]->model->renderMode;
        mergedMesh->renderModeValue = parts[0]->model->renderModeValue;
    }
    if (parts[0]->shadowModel && mergedShadowMesh) {
        mergedShadowMesh->renderMode = parts[0]->shadowModel->renderMode;
        mergedShadowMesh->renderModeValue = parts[0]->shadowModel->renderModeValue;
    }
}

// Builds this part's matrix, finds where each joint vertex lands and hands that point to the child
// as its position. A hidden part ends the walk, so its matrix and those below it keep their last
// values. Without a model there are no joints, so the children are not visited.
void Hier_part::update_matrix(float x, float y, float z, float a1, float a2, float a3) {
    if (hidden) return;
    matrix_from_position_angles(matrix, nullptr, x, y, z, a1 / 180.0f, a2 / 180.0f, a3 / 180.0f,
                                MATRIX_ORDER_YXZ_T);
    if (!model) return;
    const int row = detail == 0 ? 0 : 1;
    for (int c = 0; c < childCount; ++c) {
        Hier_part* child = children[c];
        if (!child) continue;
        const obj_vertex jv = vertex_or_origin(model->vertices, model, jointVertices[row][c]);
        float vx = static_cast<float>(jv.x), vy = static_cast<float>(jv.y),
              vz = static_cast<float>(jv.z);
        if (model->scaleFlag) {
            vx *= model->scaleX;
            vy *= model->scaleY;
            vz *= model->scaleZ;
        }
        // The vertex is treated as a row vector: the matrix only turns it, and the part's position
        // is added separately.
        const float cx = vx * matrix[0] + vy * matrix[4] + vz * matrix[8] + x;
        const float cy = vx * matrix[1] + vy * matrix[5] + vz * matrix[9] + y;
        const float cz = vx * matrix[2] + vy * matrix[6] + vz * matrix[10] + z;
        // Angles are summed per axis, not combined as rotations: 350 here and 20 for the child
        // give 10. fmod keeps the sign, so -370 becomes -10.
        child->update_matrix(cx, cy, cz, std::fmod(childAngles[c][0] + a1, 360.0f),
                             std::fmod(childAngles[c][1] + a2, 360.0f),
                             std::fmod(childAngles[c][2] + a3, 360.0f));
    }
}

// The integer counterpart of update_matrix. The model must be placed before its worldVertices are
// read as joints, and it is placed even when merged is null so that the children still find them.
// A part that is hidden or has no model cuts off everything below it.
void Hier_part::place_and_merge(obj_3d* merged, int32_t x, int32_t y, int32_t z, float a1, float a2,
                                float a3, obj_3d* mergedShadow) {
    if (hidden || !model) return;
    model->place(x, y, z, a1, a2, a3);
    if (merged) merged->append_mesh(model, true);
    if (shadowModel) {
        shadowModel->place(x, y, z, a1, a2, a3);
        if (mergedShadow) mergedShadow->append_mesh(shadowModel, true);
    }
    const int row = detail == 0 ? 0 : 1;
    for (int c = 0; c < childCount; ++c) {
        Hier_part* child = children[c];
        if (!child) continue;
        const int32_t index = jointVertices[row][c];
        const obj_vertex at = index >= 0 && index < model->vertexCount && model->worldVertices
                                  ? model->worldVertices[index]
                                  : obj_vertex{x, y, z};
        child->place_and_merge(merged, at.x, at.y, at.z, std::fmod(childAngles[c][0] + a1, 360.0f),
                               std::fmod(childAngles[c][1] + a2, 360.0f),
                               std::fmod(childAngles[c][2] + a3, 360.0f), mergedShadow);
    }
}

int Hier_obj::draw(float x, float y, float z, float a1, float a2, float a3, const int32_t* light) {
    lastDrawn = static_cast<int32_t>(g_gameTime.load());
    if (partCount == 0 || !parts[0]) return 0;
    const int32_t ix = hier_scaled_int(x, 1.0), iy = hier_scaled_int(y, 1.0),
                  iz = hier_scaled_int(z, 1.0);
    const bool byMatrix = matrix_posing();
    if (!byMatrix) finish_pose();
    if (byMatrix) {
        double direction[3] = {};
        // When no direction results, each model keeps the lightDirection it already had.
        const bool haveLight = light_direction_normalised(light, direction);
        for (Hier_part* part : parts) {
            if (!part || part->hidden || !part->model) continue;
            if (haveLight)
                for (int i = 0; i < 3; ++i)
                    part->model->lightDirection[i] = direction[i];
            part->model->draw(ix, iy, iz, part->matrix, a1, a2, a3);
        }
    } else if (mergedMesh && mergedMesh->faceCount > 0) {
        if (mergedMesh->renderDataPresent)
            mergedMesh->draw_lit(ix, iy, iz, light, a1, a2, a3);
        else
            // Nothing to draw, but point queries follow this placement.
            mergedMesh->load_world_transform(ix, iy, iz, nullptr, a1, a2, a3);
    }
    return 0;
}

// Shares the pose with draw but leaves lastDrawn alone. The light is used for the merged shadow
// only, not for parts drawn by matrix.
int Hier_obj::draw_shadows(float x, float y, float z, float a1, float a2, float a3,
                           const int32_t* light) {
    if (partCount == 0 || !parts[0]) return 0;
    const int32_t ix = hier_scaled_int(x, 1.0), iy = hier_scaled_int(y, 1.0),
                  iz = hier_scaled_int(z, 1.0);
    const bool byMatrix = matrix_posing();
    if (!byMatrix) finish_pose();
    if (byMatrix) {
        for (Hier_part* part : parts) {
            if (!part || part->hidden || !part->shadowModel) continue;
            part->shadowModel->draw(ix, iy, iz, part->matrix, a1, a2, a3);
        }
    } else if (mergedShadowMesh && mergedShadowMesh->faceCount > 0) {
        mergedShadowMesh->draw_lit(ix, iy, iz, light, a1, a2, a3);
    }
    return 0;
}

// Part -2 means the first shown part and -1 the last shown one; if all are hidden, the first or
// last index is used. Vertex -2 and -1 mean the first and last vertex. Mode 0 gives a world
// position, mode 2 pixels and a depth. On failure it returns -1 and leaves out unwritten.
int Hier_obj::get_point_position(int32_t part, int32_t vertex, double out[3], int mode) const {
    if (partCount <= 0 || !out) return -1;
    const int32_t count = std::min(partCount, HIER_MAX_PARTS);
    auto shown = [&](int32_t i) { return parts[i] && !parts[i]->hidden; };
    int32_t p = part;
    if (part == -2) {
        p = 0;
        for (int32_t i = 0; i < count; ++i)
            if (shown(i)) {
                p = i;
                break;
            }
    } else if (part == -1) {
        p = count - 1;
        for (int32_t i = count - 1; i >= 0; --i)
            if (shown(i)) {
                p = i;
                break;
            }
    }
    if (p < 0 || p >= count || !parts[p] || !parts[p]->model) return -1;
    const obj_3d* m = parts[p]->model;
    const int32_t vertices = m->vertexCount;
    if (vertices <= 0) return -1;
    int32_t v = vertex == -2 ? 0 : vertex == -1 ? vertices - 1 : vertex;
    if (v < 0 || v >= vertices) return -1;

    // Matrix posing: the model vertex through the part model's matrices.
    // Merged posing: the part's placed vertex (object space of the merged
    // mesh) through the merged mesh's matrices.
    const bool byMatrix = matrix_posing();
    if (!byMatrix) finish_pose();
    const obj_3d* through = byMatrix ? m : mergedMesh;
    const obj_vertex* list = byMatrix ? m->vertices : m->worldVertices;
    if (!through || !list) return -1;
    float M[16];
    if (mode == 0)
        through->get_world_matrix(M);
    else if (mode == 2)
        through->get_screen_matrix(M);
    else
        return -1;
    const double vx = list[v].x, vy = list[v].y, vz = list[v].z;
    const double w = vx * M[3] + vy * M[7] + vz * M[11] + M[15];
    // Phrased as a negation so that a NaN w is refused along with zero, before the division.
    if (!(std::fabs(w) > 0.0) || !std::isfinite(w)) return -1;
    const double X = (vx * M[0] + vy * M[4] + vz * M[8] + M[12]) / w;
    const double Y = (vx * M[1] + vy * M[5] + vz * M[9] + M[13]) / w;
    const double Z = (vx * M[2] + vy * M[6] + vz * M[10] + M[14]) / w;
    if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z)) return -1;
    if (mode == 0) {
        out[0] = X;
        out[1] = Y;
        out[2] = Z;
        return 0;
    }
    int32_t px = 0, py = 0;
    // Far outside the screen the pixel is held where the conversion stays exact.
    viewport_to_pixels(&px, &py, static_cast<float>(std::clamp(X, -1.0e6, 1.0e6)),
                       static_cast<float>(std::clamp(Y, -1.0e6, 1.0e6)));
    out[0] = px;
    out[1] = py;
    // Multiplying by w undoes the division, so this is the depth before perspective.
    out[2] = w * Z;
    return 0;
}
