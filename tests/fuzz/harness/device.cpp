/*
 * Builds one recording device over a log object that stays reachable here, so each request can
 * empty the log before handing the device out.
 */
#include "tests/fuzz/harness/device.h"

#include <memory>

#include "platform/render_recording.h"
#include "tests/fuzz/harness/fuzz.h"

namespace Fuzz {

namespace {

struct Device {
    // Declared before system, whose initializer reads it: members are initialized in declaration
    // order.
    std::shared_ptr<Platform::RecordingRender> state = std::make_shared<Platform::RecordingRender>();
    std::unique_ptr<Platform::IRenderSystem> system = Platform::CreateRecordingRenderSystem(state, 1);
    std::unique_ptr<Platform::IRenderDevice> device;

    Device()
    {
        Platform::PresentParameters parameters;
        parameters.backBufferWidth = 64;
        parameters.backBufferHeight = 48;
        parameters.backBufferFormat = Platform::D3DFMT_X8R8G8B8;
        // The null test comes first, so a missing system fails here without being dereferenced.
        if (system == nullptr ||
            system->CreateDevice(0, Platform::D3DDEVTYPE_HAL, 1, 0, parameters, device) != Platform::D3D_OK)
            Fail("no recording device");
    }
};

} // namespace

Platform::IRenderDevice& RecordingDevice()
{
    static Device* device = new Device();  // kept to the end
    // Without this the log would grow from input to input; a second call also drops what the first
    // caller recorded.
    device->state->calls.clear();
    device->state->texts.clear();  // drawn outside any scene, which would clear them
    return *device->device;
}

} // namespace Fuzz
