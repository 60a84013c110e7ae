// gauge-sim: answers as a level gauge on a pseudo-terminal or a serial device.

#include "tools/gauge-sim/GaugeLine.h"
#include "tools/gauge-sim/RequestLog.h"
#include "tools/gauge-sim/SerialEndpoint.h"
#include "tools/gauge-sim/SimOptions.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace gaugesim;

// The handler stores nothing but this flag, because few other operations are allowed inside a
// signal handler. Run tests it at the start of each round.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) {
    stopRequested = 1;
}

// A request left incomplete this long is forgotten, so the next one is found again.
constexpr auto kPartialTimeout = std::chrono::milliseconds(200);

struct Pending {
    Clock::time_point due;
    gauge::Bytes bytes;
};

// One write may take only part of the buffer, so `done` carries the position on: if 5 of 12 bytes
// are taken, the next call offers the 7 from offset 5. An error other than EAGAIN or EINTR drops
// the rest of the piece.
void WriteAll(int fd, const gauge::Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            // A full output queue is waited on for up to 50 ms at a time instead of spinning on
            // write.
            pollfd out{fd, POLLOUT, 0};
            poll(&out, 1, 50);
        }
    }
}

// Everything runs on one thread: requests are answered as they are read, but their replies wait in
// `pending_` until due, so a delayed reply never blocks further reading.
class Simulator {
public:
    Simulator(const SimOptions& options, SerialEndpoint endpoint)
        : options_(options), endpoint_(std::move(endpoint)),
          line_(options.gauge, options.addresses, options.deadAddresses), faults_(options.faults) {}

    void Run() {
        bool stdinOpen = true;
        std::string command;
        while (!stopRequested && !quit_) {
            pollfd fds[2] = {{endpoint_.Descriptor(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
            const int count = stdinOpen ? 2 : 1;
            // A signal ends poll with EINTR; the round then carries on, and the loop condition
            // sees the stop flag.
            if (poll(fds, static_cast<nfds_t>(count), TimeoutMs()) < 0 && errno != EINTR) {
                break;
            }
            if (fds[0].revents & POLLIN) {
                ReadLine();
            }
            // A closed pipe with nothing left to read may report POLLHUP alone. Reading it returns
            // 0, which takes standard input out of the poll set; otherwise poll would return at
            // once in every round.
            if (stdinOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
                stdinOpen = ReadCommands(command);
            }
            WriteDue();
            if (line_.HasPartial() && Clock::now() - lastByte_ > kPartialTimeout) {
                line_.DiscardPartial();
            }
        }
    }

    std::string Dump() const { return line_.Dump(); }

private:
    // Stays within 0 to 100 ms, since a negative timeout would make poll wait forever. A piece due
    // in 37 ms gives 37, one overdue by 5 ms gives 0, and one due in 900 ms gives 100, so the
    // partial-request check still runs regularly.
    int TimeoutMs() const {
        if (pending_.empty()) {
            return 100;
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(
            pending_.front().due - Clock::now());
        return static_cast<int>(std::max<long long>(0, std::min<long long>(wait.count(), 100)));
    }

    void ReadLine() {
        std::uint8_t buffer[512];
        const ssize_t n = read(endpoint_.Descriptor(), buffer, sizeof buffer);
        if (n <= 0) {
            return;
        }
        // One moment serves all requests of this read, so their delays count from arrival and not
        // from when each was answered.
        const auto now = Clock::now();
        lastByte_ = now;
        const gauge::ByteView bytes(buffer, static_cast<std::size_t>(n));
        // Requests are shown whole, with any access code masked; stray bytes are not shown.
        for (Answered& answered : line_.Exchange(bytes)) {
            if (options_.verbose) {
                std::cerr << "<< " << LoggedFrame(answered.request) << "\n";
            }
            if (!answered.reply) {
                continue;
            }
            for (ScheduledPiece& piece : faults_.Plan(std::move(*answered.reply))) {
                Schedule({now + std::chrono::milliseconds(piece.afterMs), std::move(piece.bytes)});
            }
        }
    }

    // Keeps `pending_` sorted by due time, which TimeoutMs and WriteDue rely on when they look
    // only at the front. Pieces with equal times keep their order of arrival: a new 20 goes after
    // the 20s already in 10, 20, 20.
    void Schedule(Pending piece) {
        auto at = pending_.begin();
        while (at != pending_.end() && at->due <= piece.due) {
            ++at;
        }
        pending_.insert(at, std::move(piece));
    }

    void WriteDue() {
        const auto now = Clock::now();
        while (!pending_.empty() && pending_.front().due <= now) {
            if (options_.verbose) {
                std::cerr << ">> " << LoggedFrame(pending_.front().bytes) << "\n";
            }
            WriteAll(endpoint_.Descriptor(), pending_.front().bytes);
            pending_.erase(pending_.begin());
        }
    }

    // False once standard input has ended.
    bool ReadCommands(std::string& partial) {
        char buffer[256];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        // A command may arrive in parts: "du" followed by "mp\nquit\n" yields "dump" and then
        // "quit", and an unfinished tail stays for the next read.
        partial.append(buffer, static_cast<std::size_t>(n));
        for (auto end = partial.find('\n'); end != std::string::npos; end = partial.find('\n')) {
            const std::string line = partial.substr(0, end);
            partial.erase(0, end + 1);
            if (line == "dump") {
                // The "end" line tells a reading program where the dump stops, and the flush is
                // needed because output to a pipe is buffered.
                std::cout << line_.Dump() << "end\n" << std::flush;
            } else if (line == "quit") {
                quit_ = true;
            } else if (const auto poke = ParsePoke(line)) {
                line_.Poke(poke->address, poke->value);
                std::cout << "poked\n" << std::flush;
            } else if (!line.empty()) {
                std::cerr << "commands: dump, poke ADDRESS BYTE, quit\n";
            }
        }
        return true;
    }

    // A reference, so the options must outlive the simulator; in main both live until the end.
    const SimOptions& options_;
    SerialEndpoint endpoint_;
    GaugeLine line_;
    ReplyFaults faults_;
    std::vector<Pending> pending_;
    Clock::time_point lastByte_ = Clock::now();
    bool quit_ = false;
};

} // namespace

int main(int argc, char** argv) {
    const ParsedOptions parsed = ParseOptions(argc, argv);
    if (!parsed.error.empty()) {
        std::cerr << "gauge-sim: " << parsed.error << "\nTry gauge-sim --help.\n";
        return 2;
    }
    const SimOptions& options = parsed.options;
    if (options.help) {
        std::cout << HelpText();
        return 0;
    }

    std::string error;
    SerialEndpoint endpoint =
        options.device.empty()
            ? SerialEndpoint::OpenPseudoTerminal(error)
            : SerialEndpoint::OpenDevice(options.device, options.baudRate, error);
    if (!error.empty()) {
        std::cerr << "gauge-sim: " << error << "\n";
        return 1;
    }
    if (!options.linkPath.empty()) {
        // symlink fails when the name already exists, so a link left from an earlier run is
        // removed first.
        unlink(options.linkPath.c_str());
        if (symlink(endpoint.PeerPath().c_str(), options.linkPath.c_str()) != 0) {
            std::cerr << "gauge-sim: cannot link " << options.linkPath << "\n";
        }
    }
    // The flush lets a program that started this one through a pipe learn the path before any
    // request is sent.
    std::cout << endpoint.PeerPath() << std::endl;

    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
    // With SIGPIPE ignored, writing to a closed pipe returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    Simulator simulator(options, std::move(endpoint));
    simulator.Run();

    if (!options.dumpPath.empty()) {
        std::ofstream(options.dumpPath) << simulator.Dump();
    }
    if (!options.linkPath.empty()) {
        unlink(options.linkPath.c_str());
    }
    return 0;
}
