#pragma once
// A stable 32-bit number that identifies this machine without revealing its
// machine id: a salted hash of /etc/machine-id.

#include <cstdint>

namespace platform {

// From /etc/machine-id, else /var/lib/dbus/machine-id; 0 when neither can be read.
uint32_t machine_id();

// The same number for the id file at the path; 0 when it is missing or empty.
uint32_t machine_id_from_file(const char* path);

} // namespace platform
