/*
 * Gives the map editor's parts their shared base: the stored editor pointer, a float-to-cell
 * conversion and a check on file names. Init has to run before Tool, because Tool stops at its
 * debug trap while the pointer is null. The two helpers keep no state of their own.
 */
#include "module/modelcenter/toolmodel/toolmodel_implement/maptool/maptoolimplement.h"

#include "module/driverkernel/idriverkernel.h"
#include "platform/debug.h"

void IMaptoolImplement::Init(CMaptool* maptool)
{
    if (maptool == nullptr)
        Platform::DebugTrap("i_pMaptool != NULL");
    m_pMaptool = maptool;
}

CMaptool* IMaptoolImplement::Tool() const
{
    if (m_pMaptool == nullptr)
        Platform::DebugTrap("m_pMaptool != NULL");
    return m_pMaptool;
}

namespace MaptoolGrid {

std::int32_t Whole(float position)
{
    constexpr float kFar = 16777216.0f;
    // The negated comparison also lets NaN in here; NaN is not below 0, so it gives 0.
    if (!(position > -kFar))
        return position < 0.0f ? -16777216 : 0;
    if (position > kFar)
        return 16777216;
    return static_cast<std::int32_t>(position);
}

} // namespace MaptoolGrid

namespace MaptoolFile {

bool IsAccepted(const std::string& name)
{
    const bool absolute = (!name.empty() && (name[0] == '/' || name[0] == '\\')) ||
                          (name.size() >= 2 && name[1] == ':');
    bool climbs = false;
    std::size_t start = 0;
    while (start <= name.size() && !climbs) {
        const std::size_t end = name.find_first_of("/\\", start);
        const std::size_t stop = end == std::string::npos ? name.size() : end;
        // Whole parts are compared: "a/../b" is refused, while "a..b" and an empty name pass.
        climbs = name.compare(start, stop - start, "..") == 0;
        start = stop + 1;
    }
    if (!absolute && !climbs)
        return true;
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->PrintConsole("The map tool refuses the file name " + name);
    return false;
}

} // namespace MaptoolFile
