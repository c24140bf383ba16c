#pragma once
// A stable 32-bit number that identifies this machine without revealing its
// machine id: a salted hash of /etc/machine-id.

#include <cstdint>

namespace platform {

// The environment variable that replaces the machine's id, so that several
// local test clients can act as different machines.
constexpr char MACHINE_ID_ENV[] = "PV2_MACHINE_ID";

// The override when MACHINE_ID_ENV is set and not empty, else from
// /etc/machine-id, else /var/lib/dbus/machine-id; 0 when none can be read.
uint32_t machine_id();

// The number an override text stands for: a non-zero decimal or 0x number as
// it is, any other text hashed like an id file; 0 for an empty text.
uint32_t machine_id_from_text(const char* text);

// The same number for the id file at the path; 0 when it is missing or empty.
uint32_t machine_id_from_file(const char* path);

} // namespace platform
