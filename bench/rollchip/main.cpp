// Measures the two CRC-16 routines and tag decoding with getDrvName(), with the trace lines sent
// to /dev/null so the figures show the library's own work.
#include <rollchip.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Wall time since start, in seconds, from the steady clock.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

template<typename Function>
double bytesPerSecond(Function crc, const std::vector<uint8_t> &bytes, int rounds)
{
    // Writing every result to a volatile keeps each CRC call from being optimised away.
    volatile uint16_t sink = 0;
    const auto start = Clock::now();
    for (int round = 0; round < rounds; ++round)
        sink = sink ^ crc(bytes.data(), int(bytes.size()));
    // With 1 MiB and 20 rounds, 20,971,520 bytes divided by the elapsed seconds.
    return double(bytes.size()) * rounds / secondsSince(start);
}

// Standard output is flushed and pointed at /dev/null for the loop, then flushed again and
// restored, so the trace lines are discarded.
double decodesPerSecond(int rounds)
{
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    const auto start = Clock::now();
    for (int round = 0; round < rounds; ++round) {
        // Alternates between two 16-character tag strings.
        initSupply(round % 2 ? "00000C8020820031" : "500992C221004021", 16);
        getDrvName();
    }
    const double elapsed = secondsSince(start);
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(null);
    close(saved);
    return rounds / elapsed;
}

} // namespace

int main()
{
    // 1 MiB of pseudo-random bytes from a fixed seed, the same data on every run.
    std::vector<uint8_t> bytes(1 << 20);
    std::mt19937 random(1);
    for (uint8_t &byte : bytes)
        byte = uint8_t(random());

    // Called once, before either routine is timed.
    crcInit();
    std::printf("crcSlow: %8.1f MB/s\n", bytesPerSecond(crcSlow, bytes, 20) / 1e6);
    std::printf("crcFast: %8.1f MB/s\n", bytesPerSecond(crcFast, bytes, 20) / 1e6);
    std::printf("initSupply + getDrvName: %.0f tags/s\n", decodesPerSecond(200000));
    return 0;
}
