#pragma once
// What the stage's mouse reports to the game model about the cursor: button events, drags and wheel
// turns that reached the game scene, and the request that ends the stage's current drag.

#include <cstdint>

#include "module/dollstage/message/inputmsg.h"
#include "module/system/message/message.h"

// The button press that a drag began with.
struct SPressRecord {
    std::uint8_t dragging = 0;     // 1 once the press drags
    std::int32_t state = 0;        // 0 idle, 3 a button held
    std::int32_t pickKind = 0;     // what was picked at the press
    std::int32_t button = 0;       // 1 left, 2 right, 3 middle
    std::uint32_t source = 0xFFFFFFFFu;  // the id picked at the press, 0xFFFFFFFF none
    std::int32_t pressX = 0;       // client pixels
    std::int32_t pressY = 0;
};

// A button event over the game scene, with what the stage picked under the cursor. The target is
// the id of the doll under the cursor (0xFFFFFFFF for none).
class CMouseEventMsg final
    : public Framework::System::Message::Pooled<CMouseEventMsg, 0x10001, Framework::System::Message::IDelivery> {
public:
    // The pick kinds of the pick record.
    static constexpr std::int32_t kPickActor = 1;
    static constexpr std::int32_t kPickGround = 2;

    CMouseEventMsg(std::uint32_t target, std::uint32_t button, const SMouseState& mouse)
        : Pooled(target), m_dwButton(button), m_Mouse(mouse)
    {
    }

    std::uint32_t m_dwButton; // the button event: CMouseEventMsgInDS::kLeftDown to kMiddleUp
    SMouseState m_Mouse;      // the pick record: pick kind and id, point (x, height, z), modifiers
};

// A drag step, posted for every pass while a button drags and once more when it is released.
class CDragNDropMsg final
    : public Framework::System::Message::Pooled<CDragNDropMsg, 0x10003, Framework::System::Message::IDelivery> {
public:
    // The target is the id the drag began on.
    explicit CDragNDropMsg(std::uint32_t target = 0xFFFFFFFFu) : Pooled(target) {}

    // Buttons as the camera reads them.
    static constexpr std::uint32_t kRight = 2;
    static constexpr std::uint32_t kMiddle = 3;

    std::uint32_t m_dwKind = 0;              // 0 for a drag that began on the game scene
    std::uint32_t m_dwOwner = 0;             // the window that owns the drag, 0 for none
    std::uint32_t m_dwButton = 0;            // 1 left, 2 right, 3 middle
    std::uint32_t m_dwPhase = 0;             // 1 while the camera slide goes on
    std::int32_t m_nPickKind = 0;            // the dragged thing: its pick kind and id
    std::uint32_t m_dwPickId = 0xFFFFFFFFu;
    std::uint32_t m_dwDropped = 0;           // 1 when a button event ended the drag
    SPressRecord m_Press;
    SMouseState m_Drop;                      // the drop point's pick record
    float m_fA[2] = {0.0f, 0.0f};            // the slide's two points (client pixels)
    float m_fB[2] = {0.0f, 0.0f};
};

// A wheel turn that reached the game scene.
class CMouseWheelMsg final : public Framework::System::Message::Pooled<CMouseWheelMsg, 0x10010> {
public:
    // The owner kind of a turn over a window.
    static constexpr std::uint32_t kOwnerWindow = 3;

    CMouseWheelMsg(std::int32_t delta, std::uint32_t ownerKind) : m_nDelta(delta), m_dwOwnerKind(ownerKind) {}

    std::int32_t m_nDelta;       // multiples of 120, positive away from the user
    std::uint32_t m_dwOwnerKind;
    SMouseState m_Mouse;
};

// Ends the stage's current drag (a drag cancel is posted when a button is held).
class CForceDragCancelMsgInDS final : public Framework::System::Message::Pooled<CForceDragCancelMsgInDS, 0x10050100> {
};
