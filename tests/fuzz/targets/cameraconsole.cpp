// The stage camera's console words: each line of the input typed into the console, parsed by the
// kernel's command filter and offered to the camera, which reads its number; after each line the
// camera ticks, takes a frame step and answers its planes and rays as the stage and the mouse ask
// for them.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "module/controller/message/timemsg.h"
#include "module/dollstage/stagesetting/camera.h"
#include "module/system/console/commandfilter.h"
#include "module/system/console/commandmsg.h"
#include "module/system/console/console.h"
#include "tests/fuzz/harness/fuzz.h"

namespace Fuzz::CameraConsole {

bool Run(std::string_view input)
{
    Framework::System::Support::Console::Provider console;
    CCommandFilter filter;
    Framework::DollStage::StageSetting::Camera camera;
    camera.Init();
    bool taken = false;
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        if (std::unique_ptr<CConsoleCommandMsg> command{filter.Parse(std::string(input.substr(start, end - start)))})
            taken = camera.OnMessage(command.get()) || taken;
        CTimeMsg tick(16, 0, 0);
        camera.OnMessage(&tick);
        camera.Update();
        Framework::DollStage::Sketch::Frustum planes;
        camera.GetFrustum(planes);
        for (const float x : {-1.0f, 1.0f})
            for (const float y : {-1.0f, 1.0f})
                camera.GetRay(x, y);
        camera.ScreenToRay(400, 300);
        // Whatever the numbers, the camera stays within its zoom range.
        const float distance = camera.GetDistance();
        if (distance < camera.GetNearLimit().distance || distance > camera.GetFarLimit().distance)
            Fail("the distance left the zoom range");
        start = end + 1;
    }
    return taken;
}

Seeds MakeSeeds()
{
    return {"ds_fov 0.9\nds_znear 2.5\nds_zfar 300\n", "ds_frustum 0\n3dcamera_culldistance 500\nds_frustum 1\n",
            "ds_fov \"  -1e40x\"\nds_znear nan\nds_zfar\nds_zfar 1 2\n3dcamera_culldistance abc\n"};
}

} // namespace Fuzz::CameraConsole
