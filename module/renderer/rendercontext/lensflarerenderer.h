#pragma once
// The lens flare of the sun: a row of textured, coloured quads on the line from the sun's screen
// position through the screen centre, defined per sky type by the sky table. The elements marked
// obscured are drawn before the scene (which covers them where it lies in front); the others after
// it, and not at all when something covers the sun.

#include <cstdint>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/renderer/rendercore/baserenderer.h"
#include "platform/math/math3d.h"

class CLensFlareRenderer : public IBaseRenderer {
public:
    // Beyond this many pixels outside the screen the flare has faded.
    static constexpr float kFadeDistance = 150.0f;

    // One quad of the flare: half-size factor (of the screen width), place on the line (0 the
    // centre, 1 the sun), colour, the texture's index and whether the scene may cover it.
    struct Element {
        float size = 1.0f;
        float linePos = 0.0f;
        float red = 1.0f, green = 1.0f, blue = 1.0f, alpha = 1.0f;
        std::uint32_t textureId = 0;
        std::uint8_t obscured = 0;
    };

    // Gives the flare's textures back.
    ~CLensFlareRenderer() override { Unload(); }

    // The frame's sky type: a new one loads its flare from the sky table (none when the table has
    // no definition); the same one again changes nothing.
    virtual void SetSkyType(std::uint32_t type);
    // Draws the obscured elements before the scene (true) or the others after it (false); nothing
    // unless the flare is active and has an intensity above 0.
    virtual void Draw(bool beforeScene);
    // Places the sun on the screen and works out the intensity (kept while the sun is behind the
    // eye; 0 when the sun has no finite screen point).
    void BeginFrame() override;

    // Whether the sky is on, the flare switch is on and a flare is loaded.
    bool IsActive() const;
    // The screen point of an element: the centre minus linePos times (centre - sun).
    Platform::Vector2 ElementPosition(const Element& element) const;

    bool IsLoaded() const { return m_bLoaded; }
    float GetIntensity() const { return m_fIntensity; }
    const Platform::Vector3& GetSunScreen() const { return m_SunScreen; }  // x, y and w
    const std::vector<Element>& GetElements() const { return m_vecElements; }
    const std::vector<TextureKey>& GetTextures() const { return m_vecTextures; }

private:
    void Unload();
    // Whether the collision facade's pick along the camera ray through the sun hits something.
    bool IsSunCovered() const;

    bool m_bLoaded = false;
    std::uint32_t m_dwSkyType = 0;
    float m_fIntensity = 1.0f;
    Platform::Vector3 m_SunWorld;
    Platform::Vector3 m_SunScreen;
    float m_fScreenWidth = 0.0f;   // of the last frame whose sun was in front of the eye
    float m_fScreenHeight = 0.0f;
    std::vector<Element> m_vecElements;
    std::vector<TextureKey> m_vecTextures;
};
