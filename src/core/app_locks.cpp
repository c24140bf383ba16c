/*
 * Defines the four shared locks as globals with static storage duration.
 */
#include "core/app_locks.h"

std::recursive_mutex g_updateLock;
std::recursive_mutex g_soundLock;
std::recursive_mutex g_spriteLock;
std::recursive_mutex g_objectLock;
