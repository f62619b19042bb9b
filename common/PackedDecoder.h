#pragma once

#include <QtGlobal>

namespace vx {

// The run-length tokens of a data package entry: a byte other than 251 stands
// for itself; 251, value, count low, count high stands for count copies of
// value (0 to 65535). Blocks may be fed in any size; a run token may be split
// between two blocks.
class PackedDecoder
{
public:
    static constexpr unsigned char kRunMark = 251;

    // emit(value, count) for every literal (count 1) and run.
    template <typename Emit>
    void feed(const unsigned char* data, qsizetype size, Emit&& emit)
    {
        for (qsizetype i = 0; i < size; ++i) {
            const unsigned char b = data[i];
            if (m_have < 0) {
                if (b == kRunMark)
                    m_have = 0;
                else
                    emit(b, 1u);
                continue;
            }
            m_tail[m_have++] = b;
            if (m_have == 3) {
                m_have = -1;
                const unsigned count = unsigned(m_tail[1]) | (unsigned(m_tail[2]) << 8);
                if (count > 0)
                    emit(m_tail[0], count);
            }
        }
    }

    // The input ended inside a run token, which then gives nothing.
    bool insideToken() const { return m_have >= 0; }

private:
    int m_have = -1; // -1 between tokens, else the bytes of a run token seen after its mark
    unsigned char m_tail[3] = {};
};

} // namespace vx
