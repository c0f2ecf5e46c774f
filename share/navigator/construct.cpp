#include "share/navigator/construct.h"

#include "share/navigator/map.h"

namespace Framework::Navigator {

namespace {

enum : std::uint8_t { kFree = 0 };

class Map final : public IMap {
public:
    Map() { Register(this); }
    ~Map() override { Unregister(); }

    void SetSize(std::uint16_t width, std::uint16_t height) override
    {
        m_width = width;
        m_height = height;
        m_cells.assign(static_cast<std::size_t>(width) * height, kFree);
    }
    std::uint16_t GetWidth() const override { return m_width; }
    std::uint16_t GetHeight() const override { return m_height; }
    bool IsPassable(std::uint16_t x, std::uint16_t y) const override
    {
        return x < m_width && y < m_height && m_cells[static_cast<std::size_t>(y) * m_width + x] == kFree;
    }

private:
    std::uint16_t m_width = 0;
    std::uint16_t m_height = 0;
    std::vector<std::uint8_t> m_cells;
};

} // namespace

Construct::Provider::Provider() : m_map(std::make_unique<Map>()) {}

Construct::Provider::~Provider() = default;

} // namespace Framework::Navigator
