#pragma once
// The display gamma: the player's gamma option applied to the device (full screen) or to the
// desktop ramp (windowed), and the ramp that the program changed given back on exit and on a crash.

#include <memory>

#include "framework/common/singleton.h"
#include "module/driverkernel/idriverkernel.h"
#include "platform/render.h"

namespace Framework::Renderer {

class IGamma : public Framework::Common::Singleton<IGamma> {
public:
    // A way of applying the gamma: one for a full-screen device, one for a window.
    class IUnit {
    public:
        // Gives back what the unit changed.
        virtual ~IUnit() = default;
        // Starts applying: saves what it will change, then applies the gamma; once.
        virtual void Begin(float gamma) = 0;
        // Puts back the saved ramp; must not allocate (the crash handler calls it).
        virtual void Restore() = 0;
        // Applies a new gamma (clamped to 0.1 .. 2.0).
        virtual void Apply(float gamma) = 0;
    };

    virtual ~IGamma() = default;
    // The device is made: chooses the unit for the windowed flag, begins it with the gamma and
    // listens for the window's end.
    virtual void Begin(bool windowed, float gamma) = 0;
    // Applies a new gamma through the current unit; nothing without one.
    virtual void Apply(float gamma) = 0;
    // Puts back the ramp that was in force before the program changed it and answers true; false
    // when no unit exists. Called from the crash handler, so it must not allocate.
    virtual bool Restore() = 0;
};

} // namespace Framework::Renderer

namespace Framework::Renderer::Gamma {

// The gamma kept within 0.1 to 2.0 (not a number: 0.1).
float Clamp(float gamma);
// The ramp of a gamma (clamped first): entry i of each colour is the whole part of
// (i / 256)^(1 / g) x 255 x g + g, kept within 0 to 255, shifted left by 8.
void ComputeRamp(float gamma, Platform::GammaRamp& ramp);
// Gives back the ramp the program changed: the current unit's restore and true; false without a
// unit. The crash handling calls it; it does not allocate.
bool RestoreGammaRamp();

namespace Unit {

// The device's own ramp, in full screen.
class FullScreen final : public IGamma::IUnit {
public:
    // Stops applying (the device's ramp ends with the device).
    ~FullScreen() override;
    void Begin(float gamma) override;
    void Restore() override;
    // Sets the ramp on the device manager's device, when there is one.
    void Apply(float gamma) override;

private:
    std::uint8_t m_bActive = 0;
};

// The ramp of the display the main window shows on, saved at Begin and set back once.
class Window final : public IGamma::IUnit {
public:
    // Restores.
    ~Window() override;
    // Saves the display's ramp of the device manager's window, then applies.
    void Begin(float gamma) override;
    void Restore() override;
    void Apply(float gamma) override;

private:
    std::uint8_t m_bActive = 0;
    Platform::WindowHandle m_hWindow = 0;           // held while the ramp can be set
    std::unique_ptr<Platform::GammaRamp> m_pSaved;  // made at the first Begin
    bool m_bSaved = false;
};

} // namespace Unit

class Provider final : public IGamma, public IWndEventListener {
public:
    // Registers the instance; no unit yet.
    Provider();
    // Deletes the unit (which gives back what it changed), stops listening and clears the
    // instance.
    ~Provider() override;

    void Begin(bool windowed, float gamma) override;
    void Apply(float gamma) override;
    bool Restore() override;
    // WM_DESTROY restores the ramp; never consumed.
    bool OnWndMessage(std::uint32_t message, Platform::WPARAM wParam, Platform::LPARAM lParam) override;

private:
    std::unique_ptr<IUnit> m_pUnit;
};

} // namespace Framework::Renderer::Gamma
