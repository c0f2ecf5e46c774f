#include "module/dollstage/sketch/unit/camera.h"

namespace Framework::DollStage::Sketch::Unit {

CCamera::CCamera(std::uint32_t owner) : m_dwOwner(owner) {}

CCamera::~CCamera() = default;

void CCamera::Collect(std::uint32_t, SFrameDescription& frame) { frame.camera = m_View; }

} // namespace Framework::DollStage::Sketch::Unit
