#pragma once
// The camera of the frame: copied from the frame description every update, it keeps the view and
// projection matrices, their products, the frustum planes and the map bounds that the renderers
// read.

#include <array>
#include <cstdint>

#include "module/dollstage/framedescription.h"
#include "platform/math/math3d.h"

class CameraState {
public:
    // A rectangle of cells: minimum x, minimum z, maximum x, maximum z.
    struct CellRect {
        std::int32_t minX = 0, minZ = 0, maxX = 0, maxZ = 0;
        bool operator==(const CellRect&) const = default;
    };
    enum Plane { kNear, kFar, kLeft, kRight, kTop, kBottom, kPlaneCount };

    // Takes the frame's eye, look-at point and up direction, and its field of view, near and far
    // planes with the aspect (width / height of the device settings), then updates.
    void SetCamera(const SCameraBlock& camera, float aspect);
    void SetBounds(const SMapBounds& bounds) { m_Bounds = bounds; }
    // Recomputes the matrices and planes when the camera changed since.
    void Update();

    // The look-at point raised by 4, and that point transformed by a matrix (x, y, z of the result,
    // not divided by w).
    Platform::Vector3 GetLightPoint() const;
    Platform::Vector3 GetLightPointIn(const Platform::Matrix& matrix) const;
    // The cells around the look-at point within 1.5 times the eye's distance (at least 10), clipped
    // to 0 and to the map bounds.
    CellRect GetVisibleCells() const;
    // The view from the light (from the look-at point back along the direction, at the eye's
    // distance) without depth, times an orthographic projection as wide as the visible cells (at
    // least 1).
    Platform::Matrix GetShadowMatrix(const Platform::Vector3& direction) const;

    const Platform::Vector3& GetEye() const { return m_Eye; }
    const Platform::Vector3& GetLookAt() const { return m_LookAt; }
    const Platform::Vector3& GetUp() const { return m_Up; }
    float GetFieldOfView() const { return m_fFieldOfView; }
    float GetAspect() const { return m_fAspect; }
    float GetNear() const { return m_fNear; }
    float GetFar() const { return m_fFar; }
    const Platform::Matrix& GetView() const { return m_View; }
    const Platform::Matrix& GetProjection() const { return m_Projection; }
    const Platform::Matrix& GetInverseView() const { return m_InverseView; }
    const Platform::Matrix& GetViewProjection() const { return m_ViewProjection; }
    const Platform::Matrix& GetSkyMatrix() const { return m_Sky; }
    // The planes in the order near, far, left, right, top, bottom, each normalised.
    const std::array<Platform::Plane, kPlaneCount>& GetPlanes() const { return m_Planes; }
    const SMapBounds& GetBounds() const { return m_Bounds; }

private:
    bool m_bDirty = true;
    Platform::Vector3 m_LookAt{0.0f, 1.0f, 1.0f};
    Platform::Vector3 m_Eye{0.0f, 1.0f, 0.0f};
    Platform::Vector3 m_Up{0.0f, 1.0f, 0.0f};
    float m_fFieldOfView = 0.65f;
    float m_fAspect = 1.0f;
    float m_fNear = 1.0f;
    float m_fFar = 1000.0f;
    Platform::Matrix m_View;
    Platform::Matrix m_Projection;
    Platform::Matrix m_InverseView;
    Platform::Matrix m_ViewProjection;
    Platform::Matrix m_Sky;
    std::array<Platform::Plane, kPlaneCount> m_Planes{};
    SMapBounds m_Bounds;
};
