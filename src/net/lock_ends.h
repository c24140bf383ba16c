#pragma once
// A network object's locks end with it. std::mutex does not tell
// ThreadSanitizer so itself, and that sanitizer would take a lock made later
// at the same address (a connection on the stack, one test after another)
// for the same lock and join the lock orders of two objects into one false
// cycle. Does nothing outside that sanitizer.

#include <mutex>

void net_lock_ends(std::mutex& lock);
