#pragma once
// A key-framed effect parameter: a value per time interval, set from a list of keys and read by
// blending the values of the key that holds a time and the key after it.

#include <cstdint>
#include <iterator>
#include <map>
#include <vector>

namespace Framework::DollStage::Effect {

template <typename T>
class KeyVariable {
public:
    // One key: the value holds from the time on.
    struct Key {
        std::int32_t time = 0;
        T value{};
    };
    // The interval of one key: from the map's time up to (not including) the end.
    struct Span {
        std::int32_t end = 0;
        T value{};
    };

    // The end of the last key's interval.
    static constexpr std::int32_t kEndless = 10000000;

    // Stores the time base (true: elapsed milliseconds; false: the key time) and the length, and
    // replaces the keys: the first key's value becomes the constant value, and each key holds
    // from its time up to the next key's time (the last up to kEndless). An empty list leaves
    // the constant value as it was.
    void SetKeys(bool elapsedBase, std::int32_t length, const std::vector<Key>& keys)
    {
        m_bElapsedBase = elapsedBase;
        m_nLength = length;
        m_Spans.clear();
        if (!keys.empty())
            m_Value = keys.front().value;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::int32_t end = i + 1 < keys.size() ? keys[i + 1].time : kEndless;
            m_Spans[keys[i].time] = Span{end, keys[i].value};
        }
    }

    // The value at the key time (0 to 999 over a run) or, with the elapsed time base, at the
    // elapsed milliseconds; either wraps at the length when the length is above 0. Within a key's
    // interval the value blends linearly towards the next key's; a time on the boundary of two
    // keys belongs to the later one, and the last key holds its value. With at most one key, the
    // constant; before the first key, the first key's value.
    T Get(std::int32_t keyTime, std::int32_t elapsed) const
    {
        if (m_Spans.size() <= 1)
            return m_Value;
        std::int32_t v = m_bElapsedBase ? elapsed : keyTime;
        if (m_nLength > 0 && v >= m_nLength)
            v %= m_nLength;
        auto key = m_Spans.begin();
        while (key != m_Spans.end() && !(key->second.end > v || key->first >= v))
            ++key;
        if (key == m_Spans.end())
            return std::prev(m_Spans.end())->second.value;
        if (key->first > v)
            return m_Spans.begin()->second.value;
        const auto next = std::next(key);
        const Span& span = key->second;
        if (next == m_Spans.end() || span.end <= key->first)
            return span.value;
        // In 64 bits: keys read from files may lie at the ends of the 32-bit range.
        const auto start = static_cast<std::int64_t>(key->first);
        const float x = static_cast<float>(static_cast<double>(v - start) / static_cast<double>(span.end - start));
        return span.value * (1.0f - x) + next->second.value * x;
    }

    bool IsElapsedBase() const { return m_bElapsedBase; }
    std::int32_t GetLength() const { return m_nLength; }
    const T& GetValue() const { return m_Value; }
    // The key intervals by their start time.
    const std::map<std::int32_t, Span>& GetSpans() const { return m_Spans; }

private:
    bool m_bElapsedBase = false;
    std::int32_t m_nLength = 0;
    T m_Value{};
    std::map<std::int32_t, Span> m_Spans;
};

} // namespace Framework::DollStage::Effect
