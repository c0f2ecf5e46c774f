#pragma once
// Builds the path finder and the path grid, and tears them down.

#include <memory>

namespace Framework::Navigator {
class IMap;
class IPathFinder;
} // namespace Framework::Navigator

namespace Framework::Navigator::Construct {

class Provider {
public:
    // Creates the path finder (the IPathFinder instance), then the path grid (the IMap instance),
    // of size 0 until Initialize.
    Provider();
    // Deletes the grid, then the path finder.
    virtual ~Provider();
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

private:
    std::unique_ptr<IPathFinder> m_pPathFinder;
    std::unique_ptr<IMap> m_pMap;
};

} // namespace Framework::Navigator::Construct
