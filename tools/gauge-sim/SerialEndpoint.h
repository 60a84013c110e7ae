#pragma once
// The simulator's end of the line: a new pseudo-terminal (the program opens the other end)
// or a serial device, in raw mode. POSIX only: the simulator is a tool for this platform.

#include <string>

namespace gaugesim {

class SerialEndpoint {
public:
    // Opens a pseudo-terminal; PeerPath() is what the program opens.
    static SerialEndpoint OpenPseudoTerminal(std::string& error);
    static SerialEndpoint OpenDevice(const std::string& path, int baudRate, std::string& error);

    SerialEndpoint(SerialEndpoint&& other) noexcept;
    SerialEndpoint& operator=(SerialEndpoint&&) = delete;
    ~SerialEndpoint();

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    const std::string& PeerPath() const { return peerPath_; }

private:
    SerialEndpoint() = default;

    int fd_ = -1;
    // Our own hold on the pseudo-terminal's other end, so the line stays up while the
    // program closes and reopens its port between exchanges.
    int peerHold_ = -1;
    std::string peerPath_;
};

} // namespace gaugesim
