#pragma once
// The four application locks every subsystem shares. They
// are re-entrant and live for the whole process, so a worker that is still
// ending while the program shuts down never takes a freed lock.
//
// Lock order: g_updateLock before g_soundLock, before g_objectLock and before
// any Timer's own lock; g_spriteLock before the surface lock; the log lock is
// always innermost.

#include <mutex>

// The update thread's tick, the tick flags, creation and removal of the game
// server and the game client.
extern std::recursive_mutex g_updateLock;
// The sound system's stream and fade services off the main thread.
extern std::recursive_mutex g_soundLock;
// The animated-sprite registry's tick.
extern std::recursive_mutex g_spriteLock;
// The animated part-tree registry and creation or removal of animated models.
extern std::recursive_mutex g_objectLock;
