/*
 * Registers the unit in the sketch book on construction and removes it on destruction, skipping
 * either step without a book; Collect copies the view block whole.
 */
#include "module/dollstage/sketch/unit/camera.h"

namespace Framework::DollStage::Sketch::Unit {

CCamera::CCamera(std::uint32_t owner) : m_dwOwner(owner)
{
    if (CSketchBook* book = CSketchBook::ms_pInstance)
        book->Register(m_dwOwner, this, kGroupAlways);
}

CCamera::~CCamera()
{
    if (CSketchBook* book = CSketchBook::ms_pInstance)
        book->Unregister(m_dwOwner, kGroupAlways);
}

void CCamera::Collect(std::uint32_t, SFrameDescription& frame) { frame.camera = m_View; }

} // namespace Framework::DollStage::Sketch::Unit
