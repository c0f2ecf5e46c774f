#pragma once
// A recording environment: its camera adds up every turn, tilt and zoom it is asked for and counts
// the calls.

#include "module/modelcenter/environment/environment.h"

class FakeCamera final : public C3DCamera {
public:
    void RotateHorizontal(float radians) override
    {
        horizontal += radians;
        ++calls;
    }
    void RotateVertical(float radians) override
    {
        vertical += radians;
        ++calls;
    }
    void Zoom(float steps) override
    {
        zoom += steps;
        ++calls;
    }

    float horizontal = 0.0f;
    float vertical = 0.0f;
    float zoom = 0.0f;
    int calls = 0;
};

class FakeEnvironment final : public C3DEnvironment {
public:
    C3DCamera* GetCamera() override { return &camera; }

    FakeCamera camera;
};
