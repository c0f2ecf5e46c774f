/*
 * Makes and owns the navigator's two self-registering instances.
 */
#include "share/navigator/construct.h"

#include "share/navigator/pathfind/map.h"
#include "share/navigator/pathfind/provider.h"

namespace Framework::Navigator {

Construct::Provider::Provider()
    : m_pPathFinder(std::make_unique<PathFind::Provider>()), m_pMap(std::make_unique<PathFind::Map>())
{
}

// Defaulted here because unique_ptr needs the complete types to delete.
Construct::Provider::~Provider() = default;

} // namespace Framework::Navigator
