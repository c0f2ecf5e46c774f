#pragma once
// The three-dimensional items shown on panels and planes (inventory icons): each item's mesh is
// placed into its screen rectangle and drawn through "ItemMesh.fx", lit by a light that turns a
// little at most every 100 ms of server time, with an optional outline pass.

#include <cstdint>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "platform/math/math3d.h"

class ItemMeshDrawer {
public:
    // The server time between two turns of the light (milliseconds) and the turn's angle about
    // each of the x and z axes (radians).
    static constexpr std::uint32_t kStepInterval = 100;
    static constexpr float kStepAngle = 3.14159265358979f / 2.0f * 0.05f;

    // Draws the items (their rectangles relative to the origin, pixels): the item pass of each
    // and, when its edge flag is set, its outline pass.
    void DrawItems(std::int32_t originX, std::int32_t originY, const std::vector<SPanelItemInstance>& items);
    // Turns the light by one step when more than the interval has passed since the last step.
    void StepLight(std::uint32_t serverTime);

    // The item's matrix: transform x scaling(sx, sy, sz) x translation to the centre of its
    // rectangle in normalised device coordinates (depth 0.5), for a back buffer of width x height.
    static Platform::Matrix PlaceItem(const SPanelItemInstance& item, std::int32_t originX, std::int32_t originY,
                                      float width, float height, const Platform::Vector3& scale);

    // The light before it is turned.
    static constexpr Platform::Vector3 kLightBase{0.5f, 0.6f, 0.5f};
    const Platform::Quaternion& GetOrientation() const { return m_Orientation; }
    std::uint32_t GetLastStep() const { return m_dwLastStep; }
    // The light turned by the orientation.
    Platform::Vector3 GetLightDirection() const;

private:
    void DrawItem(std::int32_t originX, std::int32_t originY, const SPanelItemInstance& item, float width, float height);
    void DrawEdge(std::int32_t originX, std::int32_t originY, const SPanelItemInstance& item, float width, float height);

    std::uint32_t m_dwLastStep = 0;
    Platform::Quaternion m_Orientation = Platform::QuaternionIdentity();
    // The vertex bytes of the part being drawn, kept to save allocations.
    std::vector<std::uint8_t> m_vecVertexBytes;
    std::vector<std::uint16_t> m_vecIndices;
};
