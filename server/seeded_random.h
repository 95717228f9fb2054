#pragma once
// A small seeded generator (SplitMix64) whose sequence is fixed by its own
// arithmetic, not by a library's choice of algorithm, so one seed names the
// same instruments and lists on every platform and Qt version.
#include <QtGlobal>
#include <cstdint>

namespace qdx {

class SeededRandom {
public:
    explicit SeededRandom(quint64 seed) : state_(seed) {}

    // A generator for one named stream of the same seed, independent of how
    // much any other stream has drawn.
    SeededRandom(quint64 seed, quint64 stream) : state_(seed ^ (stream * 0xD1B54A32D192ED03ull)) { next(); }

    quint64 next()
    {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, bound); 0 when bound is 0. The modulo bias is below
    // 2^-32 for the bounds used here.
    quint32 below(quint32 bound) { return bound == 0 ? 0 : static_cast<quint32>(next() % bound); }

    // Uniform in [low, high].
    int between(int low, int high)
    {
        return low + static_cast<int>(below(static_cast<quint32>(high - low + 1)));
    }

    bool percent(int chance) { return static_cast<int>(below(100)) < chance; }

    // The whole state: SeededRandom(state()) continues this sequence.
    quint64 state() const { return state_; }

private:
    quint64 state_;
};

} // namespace qdx
