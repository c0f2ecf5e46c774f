#pragma once
// The dolls the interface is drawn with. A panel is the drawn form of one composite of the UI:
// made by its draw provider, kept current by the panel messages, it writes one record of the
// frame's panel list (and one more per added image) with its texts, its 3D item and its caret, and
// answers mouse picks inside its clip rectangle. A paper is the simpler flat rectangle of the
// scenes' screen overlays, driven by the paper messages. Both are always drawn (render-unit group
// 1) and registered with the collision panel registry while attached.

#include <cstdint>
#include <memory>
#include <vector>

#include "module/dollstage/doll.h"
#include "module/dollstage/framedescription.h"
#include "module/dollstage/imagetable.h"
#include "module/dollstage/message/panelmsg.h"
#include "module/dollstage/sketch.h"
#include "share/collision/panel.h"

class CPaperMakeMsg;

namespace Framework::ResManager::Resource::Units {
struct DummyPart;
}

namespace Framework::DollStage::Doll {

class CAnimateSystem;
namespace Panel {
class Effect;
}

// A flat rectangle of the screen overlays: a texture (whole or divided into borders), a colour or
// both, and text lines.
class CPaper final : public IDoll, public Sketch::IRenderUnit, public Framework::Collision::IPanel {
public:
    // The paper the make message describes; a non-empty image name loads its texture now.
    explicit CPaper(const CPaperMakeMsg& make);
    // Detaches the paper and gives its texture back.
    ~CPaper() override;
    CPaper(const CPaper&) = delete;
    CPaper& operator=(const CPaper&) = delete;

    std::uint32_t GetId() const override { return m_dwId; }
    std::uint32_t GetParentId() const override { return m_dwParent; }
    // Registers the render unit (group 1) and the collision face under the paper's id.
    void Attach() override;
    void Detach() override;
    // The paper messages and the panel text addressed to this paper; nothing else is taken.
    bool OnMessage(Framework::System::IMessage* message) override;
    float GetSize() const override { return 0.5f; }
    void GetDirection(float& x, float& z) const override;
    DollClass GetClass() const override { return DollClass::Paper; }

    bool IsInside(const Sketch::Frustum&, const Sketch::CornerRays&) override { return true; }
    void GetNodes(const Framework::ResManager::Resource::Units::Map*, Sketch::NodeList&) override {}
    // One record while visible and holding a texture, a colour or text lines; clipped to the
    // display size of the current options.
    void Collect(std::uint32_t ownerId, SFrameDescription& frame) override;
    void SetCulled(bool) override {}
    bool IsCulled() const override { return false; }

    // Tests the ray's screen point against the paper's rectangle.
    bool Pick(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit) override;
    std::uint32_t GetOwnerId() override { return m_dwId; }
    std::int32_t GetLayer() override { return m_nLayer; }

    // When intersectable and visible and the screen point lies in the rectangle: fills the hit
    // (kind 3, the paper's id, the point with z 0) and answers true.
    bool HitTest(std::int32_t x, std::int32_t y, Framework::Collision::Hit& hit) const;

    // Where the paper's top left corner stands on the screen, and the text lines it shows there
    // (each relative to that corner).
    std::int32_t GetX() const { return m_nX; }
    std::int32_t GetY() const { return m_nY; }
    const std::vector<PanelTextLine>& GetTexts() const { return m_Texts; }

private:
    void LoadTexture(const std::string& name);
    void ReleaseTexture();

    std::uint32_t m_dwId;
    std::uint32_t m_dwParent;
    bool m_bIntersectable;
    std::int32_t m_nX, m_nY, m_nWidth, m_nHeight;
    std::int32_t m_nLayer;
    bool m_bVisible;
    TextureKey m_pTexture = nullptr;
    std::int32_t m_nImageX, m_nImageY, m_nImageWidth, m_nImageHeight;
    bool m_bUseColor = false;
    std::uint32_t m_dwColor = 0xFFFFFFFF;
    std::int32_t m_nDivisionMode = 0; // 0 none, 1 left and right, 2 top and bottom, 3 all four
    std::int32_t m_nDivisionSize = 0;
    std::vector<PanelTextLine> m_Texts;
};

// The 3D item of a panel: the mesh and texture pack it holds, the animation playing and the
// record the frame gets a copy of.
struct PanelItem {
    // Gives the mesh and the texture pack back.
    ~PanelItem();

    float time = 0.0f;     // seconds into the loop
    float duration = 1.0f; // seconds
    std::unique_ptr<CAnimateSystem> animate;
    SPanelItemInstance instance;
};

// The drawn form of one composite of the UI.
class CPanel final : public IDoll, public Sketch::IRenderUnit, public Framework::Collision::IPanel {
public:
    // The item area an effect is drawn in, pixels relative to the panel.
    struct Viewport {
        std::int32_t x0 = 0, x1 = 32, y0 = 0, y1 = 32;
        bool operator==(const Viewport&) const = default;
    };

    // A panel with only its id: visible, but with an empty clip rectangle, so nothing is drawn or
    // hit before its first description.
    explicit CPanel(std::uint32_t id);
    // Detaches the panel and gives back its image entries and its item.
    ~CPanel() override;
    CPanel(const CPanel&) = delete;
    CPanel& operator=(const CPanel&) = delete;

    std::uint32_t GetId() const override { return m_Desc.id; }
    // Registers the render unit (group 1) and the collision face under the panel's id.
    void Attach() override;
    void Detach() override;
    // True when a panel message for this panel was taken (an update naming its id, any other by
    // its target). Ticks advance the caret and the item and are never taken. What the panel does
    // not take goes on to its effect (ticks advance it); the effect reset deletes the effect.
    bool OnMessage(Framework::System::IMessage* message) override;
    float GetSize() const override { return 0.5f; }
    void GetDirection(float& x, float& z) const override;
    DollClass GetClass() const override { return DollClass::Panel; }

    bool IsInside(const Sketch::Frustum&, const Sketch::CornerRays&) override { return true; }
    void GetNodes(const Framework::ResManager::Resource::Units::Map*, Sketch::NodeList&) override {}
    // Nothing while hidden or while the clip rectangle is empty; else the panel's record (caret,
    // texts and item with it) and one record per added image that starts on the screen.
    void Collect(std::uint32_t ownerId, SFrameDescription& frame) override;
    void SetCulled(bool) override {}
    bool IsCulled() const override { return false; }

    // Tests the ray's screen point against the clip rectangle.
    bool Pick(const Framework::Collision::Ray& ray, Framework::Collision::Hit& hit) override;
    std::uint32_t GetOwnerId() override { return m_Desc.id; }
    std::int32_t GetLayer() override { return m_Desc.layer; }

    // When visible and intersectable and the screen point lies in the clip rectangle: fills the
    // hit (kind 3, the panel's id, the point with z 0) and answers true.
    bool HitTest(std::int32_t x, std::int32_t y, Framework::Collision::Hit& hit) const;

    const PanelDesc& GetDesc() const { return m_Desc; }
    // The text lines the panel draws (the caret's apart), as its text messages left them.
    const std::vector<PanelTextLine>& GetTexts() const { return m_Texts; }
    const PanelItem* GetItem() const { return m_pItem.get(); }
    bool IsItemAnimating() const { return m_bItemAnimating; }
    const Viewport& GetItemViewport() const { return m_ItemViewport; }
    // The item's placement for the panel effect: scaled to the panel, turned with its animation.
    const Platform::Matrix& GetItemTransform() const { return m_ItemTransform; }
    // The item mesh's "weaponline" part while a weapon item is shown, else null.
    const Framework::ResManager::Resource::Units::DummyPart* GetWeaponLinePart() const { return m_pWeaponLine; }
    bool IsEffectOn() const { return m_bEffectOn; }
    // The effect the panel plays, or null.
    const Panel::Effect* GetEffect() const { return m_pEffect.get(); }

private:
    // One extra image of the panel with the image-table entry it holds.
    struct PanelAddedImage {
        PanelImageEntry place;
        const IImageTable::Entry* entry = nullptr;
    };

    // OnMessage's work on a message other than the tick.
    bool Take(Framework::System::IMessage* message);
    // Rebuilds the records the panel draws from its state: none while hidden or clipped away, else
    // its own record (caret and texts with it) and those of its added images on the screen.
    void Compose();
    void OnTick(std::uint32_t elapsed);
    void OnUpdate(const PanelDesc& desc);
    void OnItem(const Framework::DollStage::Message::Panel::Item& message);
    void OnAddImg(const Framework::DollStage::Message::Panel::AddImg& message);
    void OnEffect(const Framework::DollStage::Message::Panel::Effect& message);
    void ReleaseImage();
    void ReleaseAddedImages();
    void DropItem();
    // The item instance for this frame, null while its mesh or texture pack is still loading.
    const SPanelItemInstance* ShownItem();

    PanelDesc m_Desc;
    const IImageTable::Entry* m_pImage = nullptr; // held for (m_Desc.imageId, m_Desc.imageIndex)
    struct {
        std::int32_t x = 0, y = 0;
        bool shown = true;
        bool enabled = false;
        std::int32_t font = 0;
        std::uint32_t color = 0xFFFFFFFF;
        std::uint32_t timer = 0; // ms of the current blink phase
    } m_Caret;
    bool m_bIntersectable = true;
    std::vector<PanelTextLine> m_Texts;
    bool m_bItemAnimating = false;
    std::unique_ptr<PanelItem> m_pItem;
    std::vector<PanelAddedImage> m_AddedImages;
    bool m_bRotated = false;
    float m_fAngle = 0.0f;
    bool m_bEffectOn = false;
    Viewport m_ItemViewport;
    Platform::Matrix m_ItemTransform = Platform::MatrixIdentity();
    const Framework::ResManager::Resource::Units::DummyPart* m_pWeaponLine = nullptr;
    PanelTextLine m_CaretLine{"|"}; // the caret's place, font and colour set as it is drawn
    bool m_bItemReady = false;
    std::unique_ptr<Panel::Effect> m_pEffect;
    // The records of the last Compose, copied into every frame (the item joins the first); composed
    // again once a taken message or the caret's blink has changed the panel.
    std::vector<SPanelInstance> m_Records;
    bool m_bChanged = true;
};

} // namespace Framework::DollStage::Doll
