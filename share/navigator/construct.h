#pragma once
// Builds the path finder and the path grid, and tears them down.

#include <memory>

namespace Framework::Navigator {
class IMap;
}

namespace Framework::Navigator::Construct {

class Provider {
public:
    // Creates the path grid (the IMap instance).
    Provider();
    virtual ~Provider();
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

private:
    std::unique_ptr<IMap> m_map;
};

} // namespace Framework::Navigator::Construct
