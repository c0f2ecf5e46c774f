#pragma once
// A window, render system and device of a test's own beside the GL environment's: the test makes
// them, and when it ends they go and the environment's context is made current again.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "platform/backend.h"
#include "platform/render.h"
#include "platform/window.h"

namespace GlTesting {

// The parameters of a windowed device whose back buffer has the size.
inline Platform::PresentParameters WindowedBackBuffer(std::uint32_t width, std::uint32_t height)
{
    Platform::PresentParameters parameters;
    parameters.backBufferWidth = width;
    parameters.backBufferHeight = height;
    parameters.backBufferFormat = Platform::D3DFMT_X8R8G8B8;
    parameters.windowed = true;
    parameters.enableAutoDepthStencil = true;
    parameters.autoDepthStencilFormat = Platform::D3DFMT_D24S8;
    return parameters;
}

class OwnWindowTest : public ::testing::Test {
protected:
    // Makes a visible pop-up window of the size, of its own class of the name (a close destroys
    // it), and its render system, whose context is then current.
    void MakeWindow(const char* name, std::int32_t width, std::int32_t height)
    {
        m_bSaved = true;
        m_savedWindow = SDL_GL_GetCurrentWindow();
        m_savedContext = SDL_GL_GetCurrentContext();
        Platform::WindowClass windowClass;
        windowClass.procedure = Platform::DefWindowProc;
        windowClass.className = name;
        Platform::RegisterClass(windowClass);
        window = Platform::CreateWindowEx(0, name, name, Platform::WS_POPUP | Platform::WS_VISIBLE, 0, 0, width, height, 0, 0);
        ASSERT_NE(window, 0u);
        system = Platform::Backend().CreateRenderSystem(window);
        ASSERT_NE(system, nullptr);
    }
    void TearDown() override
    {
        device.reset();
        system.reset();
        if (Platform::IsWindow(window))
            Platform::DestroyWindow(window);
        if (m_bSaved)
            SDL_GL_MakeCurrent(m_savedWindow, m_savedContext);
    }

    Platform::WindowHandle window = 0;
    std::unique_ptr<Platform::IRenderSystem> system;
    std::unique_ptr<Platform::IRenderDevice> device;

private:
    bool m_bSaved = false;
    SDL_Window* m_savedWindow = nullptr;
    SDL_GLContext m_savedContext = nullptr;
};

} // namespace GlTesting
