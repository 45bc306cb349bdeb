#pragma once

#include <functional>
#include <vector>

// Figures the benchmarks take the same way.
namespace Benchmarking {

// The largest resident memory of this process so far.
long peakResidentKilobytes();
long peakResidentMegabytes();

// The middle value (the upper one of an even count); zero for no values.
double median(std::vector<double> values);
// Runs `step` `runs` times and answers the median wall-clock time in milliseconds.
double medianMilliseconds(int runs, const std::function<void()> &step);

} // namespace Benchmarking
