#pragma once
// What every creature kind but the trade partner holds after its slots and object id: the opened
// flag and the map index given to Open.

#include <cstdint>

namespace Framework::Creature {

template <typename Interface>
class Body : public Interface {
public:
    std::uint16_t GetMapIndex() const override { return m_wMapIndex; }
    // 1 after a successful Open, 0 before and after Reset.
    std::uint8_t IsOpened() const { return m_byOpened; }

protected:
    // Closes every article and clears the opened flag: the Reset of most kinds.
    void Shut()
    {
        this->CloseArticles();
        m_byOpened = 0;
    }

    std::uint8_t m_byOpened = 0;
    std::uint16_t m_wMapIndex = 0;
};

} // namespace Framework::Creature
