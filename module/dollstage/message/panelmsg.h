#pragma once
// The messages of the interface's panels: the draw provider of every control and the window
// handlers make, describe and destroy one panel doll per composite with them, and the controls add
// carets, 3D items, extra images, rotation and effects. Every message but the create and the
// update keeps the panel id as its delivery target; the update carries it in its record, and every
// panel compares it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "module/dollstage/framedescription.h"
#include "module/dollstage/message/dollmsg.h"
#include "module/system/message/message.h"

// What the draw provider tells a panel about its place and look.
struct PanelDesc {
    std::uint32_t id = 0;          // the panel (the composite's id)
    std::uint8_t visible = 1;
    std::uint8_t second = 1;       // always 1; the panel never reads it
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;                // screen pixels
    std::int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0; // screen pixels
    std::int32_t layer = 0;
    std::int32_t imageIndex = 0;
    std::uint32_t color = 0;       // ARGB
    std::int32_t imageId = 0;      // an image-string id of the image table

    bool operator==(const PanelDesc&) const = default;
};

// One extra image of a panel, placed relative to its top-left corner.
struct PanelImageEntry {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    std::int32_t imageId = 0;
    std::int32_t index = 0;

    bool operator==(const PanelImageEntry&) const = default;
};

namespace Framework::DollStage::Message::Panel {

template <typename Derived, std::uint32_t Id>
using Delivery = ::DollStageMessage::Delivery<Derived, Id>;

// Makes the panel doll of the id.
class Create final : public ::DollStageMessage::Create<Create, ICreateDollMsg::kPanel> {
public:
    explicit Create(std::uint32_t panel) : ::DollStageMessage::Create<Create, ICreateDollMsg::kPanel>(panel) {}
    std::uint32_t GetPanelId() const { return m_dwDoll; }
};

// Destroys the panel doll of the id.
class Destroy final : public Delivery<Destroy, 0x60000001> {
public:
    explicit Destroy(std::uint32_t panel) : Pooled(panel) {}
    std::uint32_t GetPanelId() const { return m_dwTarget; }
};

// The panel's whole description; taken by the panel whose id the record names.
class Update final : public Framework::System::Message::Pooled<Update, 0x60000002> {
public:
    explicit Update(const PanelDesc& desc) : m_Desc(desc) {}
    std::uint32_t GetPanelId() const { return m_Desc.id; }
    PanelDesc m_Desc;
};

// The panel's text lines in display order. The panel takes the lines out of the message.
class Text final : public Delivery<Text, 0x60000003> {
public:
    explicit Text(std::uint32_t panel) : Pooled(panel) {}
    std::uint32_t GetPanelId() const { return m_dwTarget; }
    // Appends the line.
    void Add(PanelTextLine line) { m_Lines.push_back(std::move(line)); }
    std::vector<PanelTextLine> m_Lines;
};

// The caret of an edit box: restarts its blinking shown.
class Caret final : public Delivery<Caret, 0x60000010> {
public:
    explicit Caret(std::uint32_t panel) : Pooled(panel) {}
    std::uint32_t GetPanelId() const { return m_dwTarget; }
    std::uint8_t m_byEnabled = 0;
    std::int32_t m_nX = 0; // relative to the panel
    std::int32_t m_nY = 0;
    std::int32_t m_nFont = 0;
    std::uint32_t m_dwColor = 0xFFFFFFFF; // ARGB
};

// A 3D item drawn on the panel, described by a property file.
class Item final : public Delivery<Item, 0x60000020> {
public:
    explicit Item(std::uint32_t panel) : Pooled(panel) {}
    std::uint32_t GetPanelId() const { return m_dwTarget; }
    std::int32_t m_nX = 0; // the item area, pixels within the panel
    std::int32_t m_nY = 0;
    std::int32_t m_nWidth = 0;
    std::int32_t m_nHeight = 0;
    std::string m_strName; // the property file, "Item\%.4d.txt" with the item table index
    std::uint8_t m_byAnimate = 0;
    // The item area becomes the effect viewport and the mesh's "weaponline" part places effects.
    std::uint8_t m_byWeapon = 0;
};

// Starts or stops the item's animation.
class ItemAni final : public Delivery<ItemAni, 0x60000021> {
public:
    ItemAni(std::uint32_t panel, bool animate) : Pooled(panel), m_byAnimate(animate ? 1 : 0) {}
    std::uint32_t GetPanelId() const { return m_dwTarget; }
    std::uint8_t m_byAnimate;
};

// Drops the item.
class ItemDel final : public Delivery<ItemDel, 0x60000022> {
public:
    explicit ItemDel(std::uint32_t panel) : Pooled(panel) {}
    std::uint32_t GetPanelId() const { return m_dwTarget; }
};

// Tints the item.
class ItemColor final : public Delivery<ItemColor, 0x60000023> {
public:
    ItemColor(std::uint32_t panel, std::uint32_t color) : Pooled(panel), m_dwColor(color) {}
    std::uint32_t GetPanelId() const { return m_dwTarget; }
    std::uint32_t m_dwColor; // ARGB
};

// Whether mouse picks hit the panel.
class Intersect final : public Delivery<Intersect, 0x60000030> {
public:
    Intersect(std::uint32_t panel, bool intersectable) : Pooled(panel), m_byIntersectable(intersectable ? 1 : 0) {}
    std::uint32_t GetPanelId() const { return m_dwTarget; }
    std::uint8_t m_byIntersectable;
};

// The panel's extra images, replacing the ones it has.
class AddImg final : public Delivery<AddImg, 0x60000040> {
public:
    explicit AddImg(std::uint32_t panel) : Pooled(panel) {}
    std::uint32_t GetPanelId() const { return m_dwTarget; }
    std::vector<PanelImageEntry> m_Images;
};

// Turns the panel's quad; 0 draws it straight.
class Rotate final : public Delivery<Rotate, 0x60000041> {
public:
    Rotate(std::uint32_t panel, float angle) : Pooled(panel), m_fAngle(angle) {}
    std::uint32_t GetPanelId() const { return m_dwTarget; }
    float m_fAngle;
};

// Plays or stops an effect scene on the panel.
class Effect final : public Delivery<Effect, 0x60000050> {
public:
    explicit Effect(std::uint32_t panel) : Pooled(panel) {}
    std::uint32_t GetPanelId() const { return m_dwTarget; }
    std::int32_t m_nScene = 0;
    std::int32_t m_nModelKey = 1;
    std::int32_t m_nDuration = 0;  // ms
    std::int32_t m_nStartTime = 0; // ms into the units' run
    std::uint8_t m_byLoops = 0;    // 0 repeats without end
    std::uint8_t m_byOn = 0;       // 1 play, 0 stop
};

} // namespace Framework::DollStage::Message::Panel
