/*
 * Opens the descriptor the simulator reads and writes, either the controlling side of a new
 * pseudo-terminal or a serial device, and sets it to raw, non-blocking mode. The open functions
 * report failure through error and return an endpoint that owns whatever was opened up to then, so
 * its destructor does the clean-up on every path.
 */
#include "tools/gauge-sim/SerialEndpoint.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace gaugesim {
namespace {

// A speed of 0 leaves the line speed as it is, which is what the pseudo-terminal asks for.
bool MakeRaw(int fd, speed_t speed) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        return false;
    }
    // Raw mode stops the terminal driver from echoing, translating or holding back bytes, which
    // would spoil binary frames. CLOCAL then ignores the modem control lines and CREAD enables the
    // receiver.
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    if (speed != 0) {
        cfsetispeed(&settings, speed);
        cfsetospeed(&settings, speed);
    }
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

speed_t SpeedOf(int baudRate) {
    static const std::map<int, speed_t> speeds{{1200, B1200},   {2400, B2400},    {4800, B4800},
                                               {9600, B9600},   {19200, B19200},  {38400, B38400},
                                               {57600, B57600}, {115200, B115200}};
    const auto found = speeds.find(baudRate);
    return found == speeds.end() ? 0 : found->second;
}

// Call it right after the failing call, before another one can change errno.
std::string SystemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

SerialEndpoint SerialEndpoint::OpenPseudoTerminal(std::string& error) {
    SerialEndpoint endpoint;
    endpoint.fd_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (endpoint.fd_ < 0 || grantpt(endpoint.fd_) != 0 || unlockpt(endpoint.fd_) != 0) {
        error = SystemError("pseudo-terminal");
        return endpoint;
    }
    const char* name = ptsname(endpoint.fd_);
    if (name == nullptr) {
        error = SystemError("pseudo-terminal name");
        return endpoint;
    }
    endpoint.peerPath_ = name;
    endpoint.peerHold_ = open(name, O_RDWR | O_NOCTTY);
    if (endpoint.peerHold_ < 0 || !MakeRaw(endpoint.peerHold_, 0) || !MakeRaw(endpoint.fd_, 0)) {
        error = SystemError("pseudo-terminal settings");
    }
    // With O_NONBLOCK a read returns at once when nothing is waiting, instead of stalling the
    // caller.
    fcntl(endpoint.fd_, F_SETFL, fcntl(endpoint.fd_, F_GETFL) | O_NONBLOCK);
    return endpoint;
}

SerialEndpoint SerialEndpoint::OpenDevice(const std::string& path, int baudRate,
                                          std::string& error) {
    SerialEndpoint endpoint;
    const speed_t speed = SpeedOf(baudRate);
    if (speed == 0) {
        error = "unsupported baud rate " + std::to_string(baudRate);
        return endpoint;
    }
    endpoint.fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (endpoint.fd_ < 0) {
        error = SystemError(path.c_str());
        return endpoint;
    }
    // If the settings fail, error is set while the descriptor stays open, so IsOpen() alone does
    // not show success.
    if (!MakeRaw(endpoint.fd_, speed)) {
        error = SystemError("serial settings");
    }
    endpoint.peerPath_ = path;
    return endpoint;
}

SerialEndpoint::SerialEndpoint(SerialEndpoint&& other) noexcept
    : fd_(other.fd_), peerHold_(other.peerHold_), peerPath_(std::move(other.peerPath_)) {
    // The moved-from object must give up both descriptors, or its destructor would close them
    // under the new owner.
    other.fd_ = -1;
    other.peerHold_ = -1;
}

SerialEndpoint::~SerialEndpoint() {
    if (peerHold_ >= 0) {
        close(peerHold_);
    }
    if (fd_ >= 0) {
        close(fd_);
    }
}

} // namespace gaugesim
