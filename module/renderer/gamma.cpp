/*
 * Builds gamma ramps and sends them either to the Direct3D device or to the window's display,
 * through one of two units behind a common interface. Provider::Begin picks the unit and starts
 * it; later Apply and Restore calls pass through to it, and both units ignore Apply until they
 * have begun. The window unit also saves the ramp it finds and writes it back on Restore, which
 * its destructor, the destroy message and RestoreGammaRamp all lead to.
 */
#include "module/renderer/gamma.h"

#include <cmath>

#include "module/renderer/device/dxmgr.h"
#include "module/renderer/rendercore/rendercore.h"

namespace Framework::Renderer::Gamma {

namespace {

void StopListening(IWndEventListener* listener)
{
    if (IDriverKernel::ms_pInstance != nullptr)
        IDriverKernel::ms_pInstance->RemoveWndEventListener(listener);
}

CDxMgr* DeviceManager()
{
    return CRenderCore::ms_pInstance != nullptr ? CRenderCore::ms_pInstance->GetDxMgr() : nullptr;
}

} // namespace

float Clamp(float gamma)
{
    // Negated so that a NaN, which fails every ordered comparison, takes this branch too.
    if (!(gamma >= 0.1f))
        return 0.1f;
    return gamma > 2.0f ? 2.0f : gamma;
}

void ComputeRamp(float gamma, Platform::GammaRamp& ramp)
{
    const double g = Clamp(gamma);
    for (int i = 0; i < 256; ++i) {
        // With g = 1, i = 0 gives 1 and the entry 0x0100; i = 128 gives 128.5, cut to 128, and
        // 0x8000; i = 255 gives just over 255, is held at 255 and becomes 0xFF00.
        double value = std::pow(i / 256.0, 1.0 / g) * 255.0 * g + g;
        value = value < 0.0 ? 0.0 : (value > 255.0 ? 255.0 : value);
        const auto entry = static_cast<std::uint16_t>(static_cast<int>(value) << 8);
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = entry;
    }
}

bool RestoreGammaRamp() { return IGamma::ms_pInstance != nullptr && IGamma::ms_pInstance->Restore(); }

namespace Unit {

FullScreen::~FullScreen() { Restore(); }

void FullScreen::Begin(float gamma)
{
    if (m_bActive != 0)
        return;
    m_bActive = 1;
    Apply(gamma);
}

void FullScreen::Restore() { m_bActive = 0; }

void FullScreen::Apply(float gamma)
{
    if (m_bActive == 0)
        return;
    CDxMgr* manager = DeviceManager();
    if (manager == nullptr || manager->GetDevice() == nullptr)
        return;
    Platform::GammaRamp ramp;
    ComputeRamp(gamma, ramp);
    manager->GetDevice()->SetGammaRamp(0, Platform::D3DSGR_NO_CALIBRATION, ramp);
}

Window::~Window() { Restore(); }

void Window::Begin(float gamma)
{
    if (m_bActive != 0)
        return;
    m_bActive = 1;
    const CDxMgr* manager = DeviceManager();
    const Platform::WindowHandle window = manager != nullptr ? manager->GetSettings().window : 0;
    if (!Platform::IsWindow(window))
        return;
    if (m_pSaved == nullptr)
        m_pSaved = std::make_unique<Platform::GammaRamp>();
    // Where the display has no ramp nothing is held, saved or applied.
    m_bSaved = Platform::GetWindowGammaRamp(window, *m_pSaved);
    if (!m_bSaved)
        return;
    m_hWindow = window;
    Apply(gamma);
}

void Window::Restore()
{
    // A successful restore clears these fields, so a second call, such as the destructor's after
    // the destroy message, does not write the ramp again.
    if (m_bActive == 0 || m_hWindow == 0 || !m_bSaved || !Platform::IsWindow(m_hWindow))
        return;
    Platform::SetWindowGammaRamp(m_hWindow, *m_pSaved);
    m_hWindow = 0;
    m_bSaved = false;
    m_bActive = 0;
}

void Window::Apply(float gamma)
{
    if (m_bActive == 0 || m_hWindow == 0)
        return;
    Platform::GammaRamp ramp;
    ComputeRamp(gamma, ramp);
    Platform::SetWindowGammaRamp(m_hWindow, ramp);
}

} // namespace Unit

Provider::Provider() { Register(this); }

Provider::~Provider()
{
    m_pUnit.reset();
    StopListening(this);
    Unregister();
}

void Provider::Begin(bool windowed, float gamma)
{
    // Assigning the new unit destroys the old one, whose destructor puts its saved ramp back. The
    // Begin below therefore saves the restored ramp and not one that the program set.
    if (windowed)
        m_pUnit = std::make_unique<Unit::Window>();
    else
        m_pUnit = std::make_unique<Unit::FullScreen>();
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
