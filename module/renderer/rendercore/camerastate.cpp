/*
 * Derives everything the renderers need from the camera values of a frame. SetCamera copies the
 * values, marks them as changed and runs Update, which rebuilds the projection, the view, their
 * products and the frustum planes together. The cell rectangle and the shadow matrix are computed
 * on request, from the same values and the map bounds. The bounds enter none of the stored
 * matrices, so setting them needs no Update.
 */
#include "module/renderer/rendercore/camerastate.h"

#include <algorithm>
#include <cmath>

#include "module/system/math/math_util.h"

namespace {

// A coordinate as a cell number: truncated, 0 below 0 (and for what is not a number), and at most
// the largest 32-bit number.
std::int32_t ToCell(float value)
{
    // Written as a negated comparison so that a NaN, for which every comparison is false, also
    // ends up as 0.
    if (!(value > 0.0f))
        return 0;
    // As a float this limit rounds up to 2147483648, the first value whose conversion to 32 bits
    // would be undefined.
    if (value >= 2147483647.0f)
        return 2147483647;
    return static_cast<std::int32_t>(value);
}

} // namespace

void CameraState::SetCamera(const SCameraBlock& camera, float aspect)
{
    m_Eye = camera.eye;
    m_LookAt = camera.lookAt;
    m_Up = camera.up;
    m_bDirty = true;
    m_fFieldOfView = camera.fieldOfView;
    m_fAspect = aspect;
    m_fNear = camera.nearPlane;
    m_fFar = camera.farPlane;
    Update();
}

void CameraState::Update()
{
    if (!m_bDirty)
        return;
    m_bDirty = false;
    const float c = std::cos(m_fFieldOfView / 2.0f) / std::sin(m_fFieldOfView / 2.0f);
    // Maps depth to 0 at the near plane and 1 at the far plane. With 1 and 1000, q is about 1.001:
    // z = 1 gives q - q = 0, and z = 1000 gives 1000 / 1000 = 1 after the division by w. The two
    // planes must differ.
    const float q = m_fFar / (m_fFar - m_fNear);
    m_Projection = Platform::Matrix{};
    m_Projection.m[0][0] = c / m_fAspect;
    m_Projection.m[1][1] = c;
    m_Projection.m[2][2] = q;
    m_Projection.m[2][3] = 1.0f;
    m_Projection.m[3][2] = -m_fNear * q;

    m_View = Platform::MatrixLookAtLH(m_Eye, m_LookAt, m_Up);
    Platform::Matrix still = m_View;
    // Dropping the translation keeps the sky centred on the eye, so moving never brings it closer.
    still.m[3][0] = still.m[3][1] = still.m[3][2] = 0.0f;
    m_Sky = still * m_Projection;
    m_ViewProjection = m_View * m_Projection;
    if (!Platform::MatrixInverse(m_View, m_InverseView))
        m_InverseView = Platform::MatrixIdentity();

    Math::FrustumPlanes(m_ViewProjection, m_Planes);
}

Platform::Vector3 CameraState::GetLightPoint() const { return m_LookAt + Platform::Vector3{0.0f, 4.0f, 0.0f}; }

Platform::Vector3 CameraState::GetLightPointIn(const Platform::Matrix& matrix) const
{
    const Platform::Vector4 point = Platform::Vec3Transform(GetLightPoint(), matrix);
    return {point.x, point.y, point.z};
}

CameraState::CellRect CameraState::GetVisibleCells() const
{
    // With the eye 20 away r is 30, and a look-at x of 50 covers cells 20 to 80 before clipping.
    // At a distance of 4 the minimum of 10 applies.
    const float r = std::max(1.5f * Platform::Vec3Length(m_Eye - m_LookAt), 10.0f);
    CellRect cells;
    cells.minX = std::max(ToCell(m_LookAt.x - r), m_Bounds.minX);
    cells.minZ = std::max(ToCell(m_LookAt.z - r), m_Bounds.minZ);
    cells.maxX = std::min(m_Bounds.maxX, ToCell(m_LookAt.x + r));
    cells.maxZ = std::min(m_Bounds.maxZ, ToCell(m_LookAt.z + r));
    return cells;
}

Platform::Matrix CameraState::GetShadowMatrix(const Platform::Vector3& direction) const
{
    const float distance = Platform::Vec3Length(m_Eye - m_LookAt);
    Platform::Matrix view =
        Platform::MatrixLookAtLH(m_LookAt + direction * distance, m_LookAt, Platform::Vector3{0.0f, 1.0f, 0.0f});
    // Clearing the third column gives every transformed point a depth of 0, which flattens the
    // scene for the shadow.
    for (int row = 0; row < 4; ++row)
        view.m[row][2] = 0.0f;
    // The larger side sets both dimensions, counting both end cells: 20 to 80 is 61.
    const CellRect cells = GetVisibleCells();
    // An empty rectangle would give a size of 0 or less and a broken projection.
    const float size = std::max({static_cast<float>(std::int64_t{cells.maxX} - cells.minX + 1),
                                 static_cast<float>(std::int64_t{cells.maxZ} - cells.minZ + 1), 1.0f});
    return view * Platform::MatrixOrthoLH(size, size, 0.0f, m_fFar);
}
