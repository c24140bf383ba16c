#pragma once
// Serial ports for the rod controller: termios in raw mode, and a wake-up
// signal so that a reader blocked on the port can be told to stop.
//
// Port numbers map to devices by one rule: port n is "/dev/ttyUSB<n-1>"
// (USB serial adapters, which is how such a rod is plugged in on Linux);
// a device path given in the settings replaces the rule.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// "/dev/ttyUSB<n-1>" for port n (1..), empty for a port below 1.
std::string serial_port_path(int32_t port);

enum SerialOpenResult : int {
    SERIAL_OPENED = 0,
    SERIAL_OPEN_FAILED = 1,  // no such device, no access, not a terminal, or in use
    SERIAL_SETUP_FAILED = 2, // opened, but the line could not be put in raw mode
};

// Opens a terminal device for reading and writing: existing devices only, no
// controlling terminal, exclusive (a second open by anyone else fails), raw
// mode with no echo, reads waiting for at least one byte. The speed and the
// other line settings stay as the system has them. *fd gets the descriptor
// (-1 on failure).
SerialOpenResult serial_open(const char* path, int* fd);

void serial_close(int fd);

// A one-shot wake-up: raise() makes waiters return; it stays raised.
class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    bool valid() const { return readFd_ >= 0; }
    void raise();
    // Lowers a raised signal again, for the next reader.
    void clear();
    int waitFd() const { return readFd_; }

private:
    int readFd_ = -1;
    int writeFd_ = -1;
};

// Waits until the port has bytes or the stop signal is raised, then reads up
// to size bytes. The count read (> 0); 0 when stopped; -1 when the port
// failed or hung up (a device that was unplugged).
int serial_read_wait(int fd, const StopSignal& stop, uint8_t* buffer, size_t size);

} // namespace platform
