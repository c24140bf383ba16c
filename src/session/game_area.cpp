/*
 * Turns a list of areas into a message body and back: a count, then one fixed-size record per
 * area. Reading allocates areas that the receiving list then holds, and game_area_list_free
 * releases them. Sending stops early while no sender is installed.
 */
#include "session/game_area.h"

#include <cstring>

#include "core/byte_reader.h"
#include "core/geometry.h"
#include "core/list.h"
#include "session/game.h"

GameAreaNet g_gameAreaNet;

void plan_segments_write(const List& areas, std::vector<uint8_t>* out) {
    ByteWriter w;
    w.i32(areas.count);
    uint8_t record[GAME_AREA_RECORD_SIZE];
    for (ListNode* n = areas.head->next; n != areas.tail; n = n->next) {
        static_cast<const GameArea*>(n->item)->write(record);
        w.bytes(record, sizeof record);
    }
    *out = std::move(w.data());
}

int32_t plan_segments_read(const uint8_t* body, size_t size, List* out) {
    ByteReader r(body, size);
    const int32_t k = r.i32();
    if (!r.ok() || k < 0) return -1;
    int32_t read = 0;
    // The count comes from the body, so the bytes left limit the loop too: with k = 3 and 250
    // bytes after the count, two records of 104 bytes are read and 42 bytes stay unread.
    while (read < k && r.remaining() >= GAME_AREA_RECORD_SIZE) {
        GameArea* area = new GameArea();
        area->read(r.cursor(), r.remaining());
        r.skip(GAME_AREA_RECORD_SIZE);
        if (out)
            out->append(area);
        else
            delete area;
        ++read;
    }
    return read;
}

void game_area_list_free(List* areas) {
    if (!areas) return;
    for (ListNode* n = areas->head->next; n != areas->tail; n = n->next)
        delete static_cast<GameArea*>(n->item);
    areas->clear();
}

void game_areas_send(const List& areas, int32_t client) {
    if (!g_gameAreaNet.sendPlanSegments) return;
    std::vector<uint8_t> body;
    plan_segments_write(areas, &body);
    g_gameAreaNet.sendPlanSegments(client, body.data(), body.size());
}

bool game_point_in_active_area(int32_t x, int32_t z) {
    const Game* game = g_game;
    return game && game->currentArea && game->currentArea->contains(x, z);
}
