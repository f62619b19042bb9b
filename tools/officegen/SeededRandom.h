#pragma once

#include <QtGlobal>

#include <cmath>

namespace vx {

// xoshiro256** seeded through splitmix64. The standard library's distributions
// differ between implementations, so every draw is made here: a seed must give
// the same office on every build.
class SeededRandom
{
public:
    explicit SeededRandom(quint64 seed)
    {
        for (quint64& s : m_s) {
            seed += 0x9E3779B97F4A7C15ULL;
            quint64 z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            s = z ^ (z >> 31);
        }
    }

    quint64 next()
    {
        const quint64 result = rotl(m_s[1] * 5, 7) * 9;
        const quint64 t = m_s[1] << 17;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = rotl(m_s[3], 45);
        return result;
    }

    // 0 <= result < n (n > 0).
    int below(int n) { return int((next() >> 33) % quint64(n)); }
    bool percent(int p) { return below(100) < p; }
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Exponentially distributed with the given mean.
    double exponential(double mean) { return -std::log(1.0 - unit()) * mean; }

private:
    static quint64 rotl(quint64 x, int k) { return (x << k) | (x >> (64 - k)); }
    quint64 m_s[4];
};

// FNV-1a, to derive a file's own content seed from its path.
inline quint64 hashBytes(const char* data, qsizetype size, quint64 h = 0xCBF29CE484222325ULL)
{
    for (qsizetype i = 0; i < size; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 0x100000001B3ULL;
    }
    return h;
}

} // namespace vx
