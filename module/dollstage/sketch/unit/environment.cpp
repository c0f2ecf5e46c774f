/*
 * Puts the unit in the sketch book for its lifetime, if a book exists, and copies its settings
 * block by block into the frame, after putting the fog range in order.
 */
#include "module/dollstage/sketch/unit/environment.h"

namespace Framework::DollStage::Sketch::Unit {

CEnvironment::CEnvironment(std::uint32_t owner) : m_dwOwner(owner)
{
    if (CSketchBook* book = CSketchBook::ms_pInstance)
        book->Register(m_dwOwner, this, kGroupAlways);
}

CEnvironment::~CEnvironment()
{
    if (CSketchBook* book = CSketchBook::ms_pInstance)
        book->Unregister(m_dwOwner, kGroupAlways);
}

void CEnvironment::Collect(std::uint32_t, SFrameDescription& frame)
{
    // The reference makes the correction last in the settings: a start of 50 with an end of 10
    // leaves an end of 51.
    SFog& fog = m_Settings.fog;
    if (fog.start > fog.end)
        fog.end = fog.start + 1.0f;

    frame.objectGrid.visible = m_Settings.objectGridVisible;
    frame.ambient = m_Settings.ambient;
    frame.directional = m_Settings.directional;
    frame.shade = m_Settings.shade;
    frame.bloom = m_Settings.bloom;
    frame.lensFlare = m_Settings.skyFlag;
    frame.skyType = m_Settings.skyType;
    frame.fog = fog;
}

} // namespace Framework::DollStage::Sketch::Unit
