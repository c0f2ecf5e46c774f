#pragma once
// A key-framed effect parameter: a value per time interval, set from a list of keys.

#include <cstdint>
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

    // Stores the flag and the length, and replaces the keys: the first key's value becomes the
    // constant value, and each key holds from its time up to the next key's time (the last up to
    // kEndless). An empty list leaves the constant value as it was.
    void Set(std::int32_t flag, std::int32_t length, const std::vector<Key>& keys)
    {
        m_nFlag = flag;
        m_nLength = length;
        m_Spans.clear();
        if (!keys.empty())
            m_Value = keys.front().value;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::int32_t end = i + 1 < keys.size() ? keys[i + 1].time : kEndless;
            m_Spans[keys[i].time] = Span{end, keys[i].value};
        }
    }

    std::int32_t GetFlag() const { return m_nFlag; }
    std::int32_t GetLength() const { return m_nLength; }
    const T& GetValue() const { return m_Value; }
    // The key intervals by their start time.
    const std::map<std::int32_t, Span>& GetSpans() const { return m_Spans; }

private:
    std::int32_t m_nFlag = 0;
    std::int32_t m_nLength = 0;
    T m_Value{};
    std::map<std::int32_t, Span> m_Spans;
};

} // namespace Framework::DollStage::Effect
