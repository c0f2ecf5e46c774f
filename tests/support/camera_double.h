#pragma once
// A stage camera that does nothing: it registers as the camera instance while it lives, takes no
// message and looks along +z through the origin. Tests derive from it and override what they watch.

#include "module/dollstage/stagesetting.h"

class CameraDouble : public Framework::DollStage::IStageSetting::ICamera {
public:
    CameraDouble() { ICamera::Register(this); }
    ~CameraDouble() override { ICamera::Unregister(); }

    void Init() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void Update() override {}
    void GetFrustum(Framework::DollStage::Sketch::Frustum& planes) override { planes = {}; }
    Math::Ray GetRay(float x, float y) const override { return {{x, y, 0}, {0, 0, 1}}; }
};
