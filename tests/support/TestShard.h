#pragma once
#include <QtGlobal>

namespace orv::test {

// A long data-driven test runs its rows in shards: ctest starts the program
// once per shard with ORV_TEST_SHARD="i/n", and each takes every n-th row from
// the i-th, so the shards run side by side and none nears the time limit of a
// sanitized build. Run by hand (no variable), every row runs.
class TestShard {
public:
    static TestShard fromEnvironment() {
        const QList<QByteArray> parts = qgetenv("ORV_TEST_SHARD").split('/');
        if (parts.size() != 2)
            return {};
        TestShard s;
        s.m_shards = qMax(1, parts[1].toInt());
        s.m_own = qBound(0, parts[0].toInt(), s.m_shards - 1);
        return s;
    }
    // Counts one more row; true when this shard runs it.
    bool takesNext() { return m_row++ % m_shards == m_own; }

private:
    int m_shards = 1, m_own = 0, m_row = 0;
};

} // namespace orv::test
