#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace orv::bench {

// The reference workload's processor time (bench_reference: the generated
// school of 120 classes made and scheduled), in seconds, on the machine the
// targets of time were stated for. A target of time is a multiple of the
// reference: 1 s is 1 / kReferenceSeconds references.
constexpr double kReferenceSeconds = 0.28;

// The reference as timed on this machine just before the benchmark
// (ORV_BENCH_REFERENCE, which scripts/bench.sh sets), or kReferenceSeconds
// when it was not timed: the targets of time then stand as written.
inline double referenceSeconds() {
    const char* given = std::getenv("ORV_BENCH_REFERENCE");
    const double seconds = given ? std::atof(given) : 0;
    return seconds > 0 ? seconds : kReferenceSeconds;
}

// How much longer than where the targets were stated this machine takes for
// the same work: what a target of time allows here is the target times this.
inline double timeScale() { return referenceSeconds() / kReferenceSeconds; }

// The targets a benchmark measures against. Each figure is checked where it
// is printed; a missed one is remembered, and the run ends naming every miss
// with a non-zero exit code, so a script or a person running the benchmarks
// cannot take a miss for a pass.
class Targets {
public:
    // Whether `value` is at most `limit`: "met" or "MISSED", for the line that
    // prints the figure. For figures that are no time (ratios, counts).
    const char* atMost(const std::string& what, double value, double limit) {
        return holds(what + " " + std::to_string(value) + " > " + std::to_string(limit), value <= limit);
    }
    // Whether a time in seconds is within its target, stated as a multiple
    // of the reference: `limit` times timeScale().
    const char* withinTime(const std::string& what, double seconds, double limit) {
        return within(what, seconds, limit, 1);
    }
    // The same for a time in milliseconds.
    const char* withinMs(const std::string& what, double ms, double limit) { return within(what, ms, limit, 1000); }
    // Whether a condition the benchmark needs holds (a sound timetable, a
    // round trip): "met" or "MISSED" as above.
    const char* holds(const std::string& what, bool ok) {
        if (!ok)
            m_missed.push_back(what);
        return ok ? "met" : "MISSED";
    }
    bool anyMissed() const { return !m_missed.empty(); }
    // The exit code of the run: `code` where the run failed by itself, else 1
    // when a target was missed (each then named on the error output), else 0.
    // A run with targets of time says what they were multiples of.
    int exitCode(int code = 0) const {
        if (m_timed)
            std::printf("targets of time: multiples of the reference, %.3f s here against %.3f s as stated (x%.2f)\n",
                        referenceSeconds(), kReferenceSeconds, timeScale());
        for (const std::string& what : m_missed)
            std::fprintf(stderr, "MISSED: %s\n", what.c_str());
        return code != 0 ? code : (m_missed.empty() ? 0 : 1);
    }

private:
    const char* within(const std::string& what, double value, double limit, double perSecond) {
        m_timed = true;
        const double allowed = limit * timeScale();
        return holds(what + " " + std::to_string(value) + " > " + std::to_string(allowed) + " (" +
                         std::to_string(limit / perSecond / kReferenceSeconds) + " references of " +
                         std::to_string(referenceSeconds()) + " s)",
                     value <= allowed);
    }

    std::vector<std::string> m_missed;
    bool m_timed = false;
};

// The targets of this benchmark process.
inline Targets& targets() {
    static Targets t;
    return t;
}

} // namespace orv::bench
