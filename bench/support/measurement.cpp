/*
 * Reads the process's peak resident memory from getrusage and times repeated steps, answering the
 * median of the runs.
 */
#include "measurement.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>

namespace Benchmarking {

long peakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is given in kilobytes.
    return usage.ru_maxrss;
}

long peakResidentMegabytes()
{
    return peakResidentKilobytes() / 1024;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper middle: four values answer index 2.
    return values[values.size() / 2];
}

double medianMilliseconds(int runs, const std::function<void()> &step)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        step();
        const std::chrono::duration<double, std::milli> elapsed
            = std::chrono::steady_clock::now() - start;
        times.push_back(elapsed.count());
    }
    return median(std::move(times));
}

} // namespace Benchmarking
