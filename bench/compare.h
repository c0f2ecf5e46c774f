#pragma once
// Two ways of doing the same work timed in one run: every iteration runs a batch of each side,
// the order swapped from one iteration to the next, and the benchmark reports the time of one
// operation of each side and their ratio.

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

// Reports the counters "<first>_ns" and "<second>_ns" (the time of one operation) and
// "<first>/<second>" (the first side's time over the second's).
template <typename First, typename Second>
void CompareSides(benchmark::State& state, int batch, const std::string& firstName, First first,
                  const std::string& secondName, Second second)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration firstTime{};
    Clock::duration secondTime{};
    const auto timeBatch = [batch](auto& operation) {
        const auto start = Clock::now();
        for (int i = 0; i < batch; ++i)
            operation();
        return Clock::now() - start;
    };
    bool firstFirst = true;
    for (auto _ : state) {
        if (firstFirst) {
            firstTime += timeBatch(first);
            secondTime += timeBatch(second);
        } else {
            secondTime += timeBatch(second);
            firstTime += timeBatch(first);
        }
        firstFirst = !firstFirst;
    }
    const double operations = static_cast<double>(state.iterations()) * batch;
    const double firstNs = std::chrono::duration<double, std::nano>(firstTime).count() / operations;
    const double secondNs = std::chrono::duration<double, std::nano>(secondTime).count() / operations;
    state.counters[firstName + "_ns"] = firstNs;
    state.counters[secondName + "_ns"] = secondNs;
    state.counters[firstName + "/" + secondName] = secondNs > 0 ? firstNs / secondNs : 0;
}
