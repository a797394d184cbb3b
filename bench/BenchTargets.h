#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace orv::bench {

// The targets a benchmark measures against. Each figure is checked where it
// is printed; a missed one is remembered, and the run ends naming every miss
// with a non-zero exit code, so a script or a person running the benchmarks
// cannot take a miss for a pass.
class Targets {
public:
    // Whether `value` is at most `limit`: "met" or "MISSED", for the line that prints the figure.
    const char* atMost(const std::string& what, double value, double limit) {
        return holds(what + " " + std::to_string(value) + " > " + std::to_string(limit), value <= limit);
    }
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
    int exitCode(int code = 0) const {
        for (const std::string& what : m_missed)
            std::fprintf(stderr, "MISSED: %s\n", what.c_str());
        return code != 0 ? code : (m_missed.empty() ? 0 : 1);
    }

private:
    std::vector<std::string> m_missed;
};

// The targets of this benchmark process.
inline Targets& targets() {
    static Targets t;
    return t;
}

} // namespace orv::bench
