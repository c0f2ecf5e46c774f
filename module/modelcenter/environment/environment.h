#pragma once
// The three-dimensional environment model: the model-side camera through which the game's keys,
// the mouse and the producers turn, tilt and zoom the view. The environment is a process-wide
// singleton made by the model center; until it is built its instance is absent and nothing moves
// the view.

#include "framework/common/singleton.h"

class C3DCamera {
public:
    virtual ~C3DCamera() = default;
    // Adds the radians to the horizontal angle, kept in [0, 2π).
    virtual void RotateHorizontal(float radians) = 0;
    // Adds the radians to the vertical angle.
    virtual void RotateVertical(float radians) = 0;
    // Scales the distance by 2 to the power of the steps, kept within the camera's limits.
    virtual void Zoom(float steps) = 0;
};

class C3DEnvironment : public ISingleton<C3DEnvironment> {
public:
    // The camera, owned by the environment.
    virtual C3DCamera* GetCamera() = 0;
};
