// The first speaker-impedance read of a fresh process, as the speaker-impedance control makes it
// when the window first draws a cabinet's response: one lookup by name and one element read. The
// benchmark ImpedanceCurvesBench.cpp starts this program once per measurement, so nothing a
// previous read built is there yet. Prints the nanoseconds of the first read and of a second one
// (of another curve), then the values read.

#include <chrono>
#include <cstdio>

#include "cabsim/ImpedanceCurves/ImpedanceCurves.h"

int main() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const float first = impedance::getImpedanceCurve("VelDorrick610Neo")[impedance::frequencyToCurveIndex(1000.0f)];
    const Clock::time_point afterFirst = Clock::now();
    const float second = impedance::getImpedanceCurve("Ampeg810E")[impedance::frequencyToCurveIndex(100.0f)];
    const Clock::time_point afterSecond = Clock::now();
    const auto ns = [](Clock::duration d) {
        return static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
    };
    std::printf("%lld %lld %.2f %.2f\n", ns(afterFirst - start), ns(afterSecond - afterFirst), first, second);
    return 0;
}
