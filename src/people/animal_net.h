#pragma once
// The bodies of the two bird messages of a network game (from offset 12 of
// the frame, after the message header), their readers and writers over byte
// spans, what a client does with them, and the host's send hooks.
//
// ANIMAL_ROUTE_MSG (id 64), little-endian:
//   0  int32  the animal's index in the game's animal list
//   4  int32  k, the number of route records
//   8  int32  the size of one record (72)
//   12 int32  extra bytes before the first record (0)
//   16 + extra  k records of the record size (AnimalRouteRecord, 72 bytes)
// BIRD_SPAWN_MSG (id 63), 28 bytes:
//   0  int32  the host's id of the bird (its index in the host's list)
//   4  int32  kind, 0 for a bird; a client ignores any other kind
//   8  int32  x        12 int32  y        16 int32  height
//   20 float  heading in degrees          24 int32  0

#include <cstddef>
#include <cstdint>
#include <vector>

class Bird;
class PeopleGame;
class List;
class lake;

constexpr size_t ANIMAL_ROUTE_HEADER_SIZE = 16;
// Bodies this short are refused before any field is looked at.
constexpr size_t ANIMAL_ROUTE_MIN_BODY = 20;
constexpr size_t BIRD_SPAWN_BODY_SIZE = 28;
// A client keeps at most this many birds (the host makes no more).
constexpr int32_t BIRD_LIMIT = 6;

// Reader results below 0.
constexpr int32_t ANIMAL_ROUTE_SHORT = -1;     // too short, or a negative count
constexpr int32_t ANIMAL_ROUTE_BAD_EXTRA = -2; // extra bytes negative or beyond the body

// Writes the body of a route: the animal's index and the records of a List
// (AnimalRouteRecord).
void animal_route_write(int32_t animalIndex, List& records, std::vector<uint8_t>* out);
// Reads a body: the records (new AnimalRouteRecords, appended to out, each
// with the next sequence id) while the count allows, the record size is at
// least 72 and a whole record remains; a record that does not read ends
// the reading. The number read, or a result below 0 (nothing appended).
int32_t animal_route_read(const uint8_t* body, size_t size, int32_t* animalIndex, List* out);

struct BirdSpawn {
    int32_t id = 0;
    int32_t kind = 0;
    int32_t x = 0, y = 0, z = 0;
    float heading = 0;
};
void bird_spawn_write(const BirdSpawn& spawn, uint8_t out[BIRD_SPAWN_BODY_SIZE]);
// False when fewer than 28 bytes are there or the heading is not a number.
bool bird_spawn_read(const uint8_t* body, size_t size, BirdSpawn* out);
// The placement of a bird as the host sends it.
BirdSpawn bird_spawn_of(const Bird& bird);

// A client takes a route for one of its game's birds; the malformed ones are
// logged and dropped. The number of records handed to the bird, or -1.
int32_t animal_route_receive(PeopleGame* game, const uint8_t* body, size_t size);
// A client makes the bird of a spawn message on its lake and in its game:
// null when the message is short, of another kind, or the game already
// holds BIRD_LIMIT birds.
Bird* bird_spawn_receive(PeopleGame* game, lake* lk, const uint8_t* body, size_t size);

// The host's senders: to one client (its index) or, with -1, to every player
// in the game. Nothing is sent until the host sets them.
struct AnimalNet {
    void (*sendAnimalRoute)(int32_t client, const uint8_t* body, size_t size) = nullptr;
    void (*sendBirdSpawn)(int32_t client, const uint8_t* body, size_t size) = nullptr;
};
extern AnimalNet g_animalNet;

// Writes the route and hands it to the host's sender, if any.
void animal_route_send(int32_t client, int32_t animalIndex, List& records);
// The host tells a client (or all, -1) where every bird of the game is.
void birds_send_to(PeopleGame& game, int32_t client);
// The host sends a client every bird's present segment and the rest of its
// route, so that it takes the birds up where they are.
void animal_routes_send_to(PeopleGame& game, int32_t client);
