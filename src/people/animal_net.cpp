/*
 * Turns routes and bird placements into message bodies and back, and connects both ends to the
 * game. The host's functions walk the game's birds, build a body for each and pass it to a hook in
 * g_animalNet. A client decodes into local values first and touches the game only once that has
 * succeeded. A route names its bird by its place in game.birds, so spawns must reach a client in
 * list order and before the routes.
 */
#include "people/animal_net.h"

#include <cmath>
#include <cstring>

#include "core/byte_reader.h"
#include "core/debug_log.h"
#include "core/list.h"
#include "people/animal_route_record.h"
#include "people/bird.h"
#include "people/human_list.h"
#include "people/people_game.h"

AnimalNet g_animalNet;

// The body is 16 bytes plus 72 for each record: two records make 160 bytes. The records stay with
// the caller.
void animal_route_write(int32_t animalIndex, List& records, std::vector<uint8_t>* out) {
    ByteWriter w;
    w.i32(animalIndex);
    w.i32(records.count);
    w.i32(static_cast<int32_t>(ANIMAL_ROUTE_RECORD_SIZE));
    w.i32(0);
    uint8_t record[ANIMAL_ROUTE_RECORD_SIZE];
    for (ListNode* n = records.head->next; n != records.tail; n = n->next) {
        static_cast<const AnimalRouteRecord*>(n->item)->write(record, sizeof record);
        w.bytes(record, sizeof record);
    }
    *out = std::move(w.data());
}

int32_t animal_route_read(const uint8_t* body, size_t size, int32_t* animalIndex, List* out) {
    ByteReader r(body, size);
    // A header with no records is 16 bytes long, so it counts as short too.
    if (size < ANIMAL_ROUTE_MIN_BODY) return ANIMAL_ROUTE_SHORT;
    const int32_t index = r.i32();
    const int32_t count = r.i32();
    const int32_t recordSize = r.i32();
    const int32_t extra = r.i32();
    if (!r.ok() || count < 0) return ANIMAL_ROUTE_SHORT;
    // A negative extra would start the records inside the header.
    if (extra < 0 || static_cast<uint64_t>(extra) > r.remaining()) return ANIMAL_ROUTE_BAD_EXTRA;
    r.skip(static_cast<uint64_t>(extra));
    if (animalIndex) *animalIndex = index;
    int32_t read = 0;
    // The count is only an upper bound, and the bytes present decide: a count of 5 with 150 bytes
    // left and size 72 gives two records. A record size above 72 is accepted; the first 72 bytes
    // are read and the whole size is stepped over.
    while (read < count && recordSize >= static_cast<int32_t>(ANIMAL_ROUTE_RECORD_SIZE) &&
           r.remaining() >= static_cast<uint64_t>(recordSize)) {
        auto* record = new AnimalRouteRecord();
        if (!record->read(r.cursor(), r.remaining())) {
            delete record;
            break;
        }
        r.skip(static_cast<uint64_t>(recordSize));
        // Without a list the records are freed again, so a caller can use the result as a mere
        // count.
        if (out)
            out->append(record);
        else
            delete record;
        ++read;
    }
    return read;
}

void bird_spawn_write(const BirdSpawn& s, uint8_t out[BIRD_SPAWN_BODY_SIZE]) {
    ByteWriter w;
    w.i32(s.id);
    w.i32(s.kind);
    w.i32(s.x);
    w.i32(s.y);
    w.i32(s.z);
    w.f32(s.heading);
    w.i32(0);
    std::memcpy(out, w.data().data(), BIRD_SPAWN_BODY_SIZE);
}

bool bird_spawn_read(const uint8_t* body, size_t size, BirdSpawn* out) {
    ByteReader r(body, size);
    if (!r.need(BIRD_SPAWN_BODY_SIZE)) return false;
    BirdSpawn s;
    s.id = r.i32();
    s.kind = r.i32();
    s.x = r.i32();
    s.y = r.i32();
    s.z = r.i32();
    s.heading = r.f32();
    // Only the heading's finiteness is checked here. The kind is left to bird_spawn_receive, and
    // placeAt folds a finite heading into one circle.
    if (!r.ok() || !std::isfinite(s.heading)) return false;
    if (out) *out = s;
    return true;
}

BirdSpawn bird_spawn_of(const Bird& bird) {
    BirdSpawn s;
    s.id = bird.animalIndex;
    s.x = bird.roundedX();
    s.y = bird.roundedY();
    s.z = animal_round(bird.z);
    s.heading = bird.heading;
    return s;
}

int32_t animal_route_receive(PeopleGame* game, const uint8_t* body, size_t size) {
    if (!game || !game->boundLake) return -1;
    List records;
    int32_t index = -1;
    const int32_t n = animal_route_read(body, size, &index, &records);
    if (n == ANIMAL_ROUTE_SHORT) {
        debug_log_line("Client: Error in deserialize of handle_ANIMAL_ROUTE_MSG.");
        return -1;
    }
    if (n == ANIMAL_ROUTE_BAD_EXTRA) {
        debug_log_line("Client: Data size error in handle_ANIMAL_ROUTE_MSG.");
        return -1;
    }
    Animal* animal = nullptr;
    // The index comes from the message, so it is checked before the lookup. The list holds Bird
    // pointers, so an item is cast back to Bird before it becomes an Animal.
    if (index >= 0 && index < game->birds.count)
        animal = static_cast<Bird*>(game->birds.itemAt(index));
    // Nobody has taken the records at this point, and they must be freed through the helper
    // because the list holds plain pointers.
    if (!animal || n == 0) {
        animal_route_list_free(&records);
        return animal ? 0 : -1;
    }
    animal->applyRoute(&records);
    return n;
}

Bird* bird_spawn_receive(PeopleGame* game, lake* lk, const uint8_t* body, size_t size) {
    BirdSpawn s;
    if (!game || !lk || !bird_spawn_read(body, size, &s) || s.kind != 0) return nullptr;
    // Each message adds a bird: a host repeating itself must not fill the lake.
    if (game->birds.count >= BIRD_LIMIT) return nullptr;
    Bird* bird = new Bird();
    // The order matters: joinLake gives the bird the lake and the handle that placeModel needs,
    // addToAnimalList does nothing until game is set, and placeAt comes last to replace the random
    // spot chosen by joinLake. The id of the message is not used; the bird's index is its place in
    // this game's own list.
    if (g_humanList) g_humanList->addBird(bird);
    bird->joinLake(lk);
    bird->game = game;
    bird->addToAnimalList();
    bird->placeAt(static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.z),
                  s.heading);
    return bird;
}

void animal_route_send(int32_t client, int32_t animalIndex, List& records) {
    if (!g_animalNet.sendAnimalRoute) return;
    std::vector<uint8_t> body;
    animal_route_write(animalIndex, records, &body);
    g_animalNet.sendAnimalRoute(client, body.data(), body.size());
}

void birds_send_to(PeopleGame& game, int32_t client) {
    if (!g_animalNet.sendBirdSpawn || !game.boundLake) return;
    for (ListNode* n = game.birds.head->next; n != game.birds.tail; n = n->next) {
        const Bird* bird = static_cast<const Bird*>(n->item);
        if (!bird) continue;
        uint8_t body[BIRD_SPAWN_BODY_SIZE];
        bird_spawn_write(bird_spawn_of(*bird), body);
        g_animalNet.sendBirdSpawn(client, body, sizeof body);
    }
}

void animal_routes_send_to(PeopleGame& game, int32_t client) {
    for (ListNode* n = game.birds.head->next; n != game.birds.tail; n = n->next) {
        Animal* animal = static_cast<Bird*>(n->item);
        if (!animal) continue;
        List records;
        auto* present = new AnimalRouteRecord();
        // The present segment is appended before it is filled, so that the rest of the route,
        // which fillRouteRecord appends, follows it in playing order. All of these records are
        // made for the message and are freed after the sending.
        records.append(present);
        animal->fillRouteRecord(present, &records);
        animal_route_send(client, animal->animalIndex, records);
        animal_route_list_free(&records);
    }
}
