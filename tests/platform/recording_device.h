#pragma once
// A device of the recording back end with a small back buffer, for the platform layer's tests.

#include <gtest/gtest.h>

#include <memory>

#include "platform/render.h"
#include "platform/render_recording.h"

namespace PlatformTesting {

// Makes the render system over the state and its device (64 x 48, X8R8G8B8); a failed creation
// fails the test.
inline void MakeRecordingDevice(const std::shared_ptr<Platform::RecordingRender>& state,
                                std::unique_ptr<Platform::IRenderSystem>& system,
                                std::unique_ptr<Platform::IRenderDevice>& device)
{
    system = Platform::CreateRecordingRenderSystem(state, 1);
    Platform::PresentParameters parameters;
    parameters.backBufferWidth = 64;
    parameters.backBufferHeight = 48;
    parameters.backBufferFormat = Platform::D3DFMT_X8R8G8B8;
    ASSERT_EQ(system->CreateDevice(0, Platform::D3DDEVTYPE_HAL, 1, 0, parameters, device), Platform::D3D_OK);
}

} // namespace PlatformTesting
