#pragma once
// The item options of one option level.

#include <cstdint>
#include <memory>
#include <vector>

#include "share/logicobject/article/item/option/iflyweight.h"

namespace Framework::Article::Item::Option::Flyweight {

// Held by the option table's level tree, which deletes it through its virtual destructor; ordered
// by its level. Its options keep their insertion order; the array grows ten entries at a time.
class Level {
public:
    Level() = default;
    explicit Level(std::uint16_t level) : wLevel(level) {}
    // Deletes the options it owns.
    virtual ~Level() = default;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    bool operator<(const Level& other) const { return wLevel < other.wLevel; }

    // Adds an option the table owns.
    void Append(const IFlyweight* row);
    // Adds an option this level owns from now on (one the table refused for its repeated id).
    void Adopt(std::unique_ptr<IFlyweight> row);
    std::uint32_t Count() const { return static_cast<std::uint32_t>(m_Rows.size()); }
    // The option at a position below Count.
    const IFlyweight* At(std::uint32_t position) const { return m_Rows[position]; }

    std::uint16_t wLevel = 0;

private:
    static constexpr std::size_t kStep = 10;

    std::vector<const IFlyweight*> m_Rows;
    std::vector<std::unique_ptr<IFlyweight>> m_Owned;
};

inline void Level::Append(const IFlyweight* row)
{
    if (m_Rows.size() == m_Rows.capacity())
        m_Rows.reserve(m_Rows.capacity() + kStep);
    m_Rows.push_back(row);
}

inline void Level::Adopt(std::unique_ptr<IFlyweight> row)
{
    Append(row.get());
    m_Owned.push_back(std::move(row));
}

} // namespace Framework::Article::Item::Option::Flyweight
