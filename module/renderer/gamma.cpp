#include "module/renderer/gamma.h"

namespace Framework::Renderer::Gamma {

namespace {

void StopListening(IWndEventListener* listener)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->RemoveWndEventListener(listener);
}

} // namespace

Provider::Provider() { Register(this); }

Provider::~Provider()
{
    m_pUnit.reset();
    StopListening(this);
    Unregister();
}

void Provider::Begin(bool, float gamma)
{
    // The units that apply the ramp are chosen here by the windowed flag; until one is made the
    // gamma is left as the display has it.
    if (m_pUnit != nullptr)
        m_pUnit->Begin(gamma);
    // Listed once, however often the device is made.
    StopListening(this);
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->AddWndEventListener(this);
}

void Provider::Apply(float gamma)
{
    if (m_pUnit != nullptr)
        m_pUnit->Apply(gamma);
}

bool Provider::Restore()
{
    if (m_pUnit == nullptr)
        return false;
    m_pUnit->Restore();
    return true;
}

bool Provider::OnWndMessage(std::uint32_t message, Platform::WPARAM, Platform::LPARAM)
{
    if (message == Platform::WM_DESTROY)
        Restore();
    return false;
}

} // namespace Framework::Renderer::Gamma
