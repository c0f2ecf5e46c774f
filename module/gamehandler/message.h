#pragma once
// Window messages of the game handlers that the connection flow, the game's keys and the game
// model post or hear.

#include <cstdint>
#include <string>
#include <utility>

#include "module/system/message/message.h"

namespace Framework::GameHandler::Message::MsgBox {

// Opens the age-rating message box.
class ShowRank18 final : public Framework::System::Message::Heap<0x70030002> {};

} // namespace Framework::GameHandler::Message::MsgBox

namespace Framework::GameHandler::Message::TestManage {

// The queue window's exit or cancel button was clicked.
class HideUI final : public Framework::System::Message::Heap<0x70250001> {};

} // namespace Framework::GameHandler::Message::TestManage

namespace Framework::GameHandler::Message::Skill {

// The skill windows refresh everything they show.
class RefreshAll final : public Framework::System::Message::Heap<0x70140002> {};

// The local player's cast stops: the reason (3: the server gave the player another action) and
// the server time.
class Cancel final : public Framework::System::Message::Heap<0x70140006> {
public:
    Cancel(std::uint32_t reason, std::uint32_t time) : m_dwReason(reason), m_dwTime(time) {}

    std::uint32_t m_dwReason;
    std::uint32_t m_dwTime;
};

// The skill windows refresh their registry of skills (the value is 0).
class RefreshRegistry final : public Framework::System::Message::Heap<0x70140005> {
public:
    explicit RefreshRegistry(std::uint32_t value) : m_dwValue(value) {}

    std::uint32_t m_dwValue;
};

} // namespace Framework::GameHandler::Message::Skill

namespace Framework::GameHandler::Message::Target {

// The target window shows what the local player picked: an actor (mode 1) or a ground point
// (mode 0).
class RefreshTarget final : public Framework::System::Message::Heap<0x70190010> {
public:
    RefreshTarget(std::uint32_t mode, std::uint32_t zero, std::uint32_t target, float x, float z)
        : m_dwMode(mode), m_dwZero(zero), m_dwTarget(target), m_fX(x), m_fZ(z)
    {
    }

    std::uint32_t m_dwMode;
    std::uint32_t m_dwZero;
    std::uint32_t m_dwTarget;
    float m_fX;
    float m_fZ;
};

} // namespace Framework::GameHandler::Message::Target

namespace Framework::GameHandler::Message::SystemWnd {

// Opens and closes the system window (window 35).
class ShowUI final : public Framework::System::Message::Heap<0x70230000> {};
class HideUI final : public Framework::System::Message::Heap<0x70230001> {};

} // namespace Framework::GameHandler::Message::SystemWnd

namespace Framework::GameHandler::Message::MainToolBar {

// The main toolbar shows the logic mode.
class ChangeMode final : public Framework::System::Message::Heap<0x70050008> {
public:
    explicit ChangeMode(std::uint32_t mode) : m_dwMode(mode) {}

    std::uint32_t m_dwMode;
};

} // namespace Framework::GameHandler::Message::MainToolBar

namespace Framework::GameHandler::Message::DeathWnd {

// Opens the death window.
class ShowUI final : public Framework::System::Message::Heap<0x70260000> {};

} // namespace Framework::GameHandler::Message::DeathWnd

namespace Framework::GameHandler::Message::Minimap {

// Which of the big map's two buttons the minimap window shows: 1 the show button (the big map is
// closed), 0 the hide button.
class BigmapButton final : public Framework::System::Message::Heap<0x70210007> {
public:
    explicit BigmapButton(std::uint8_t flag) : m_byFlag(flag) {}

    std::uint8_t m_byFlag;
};

} // namespace Framework::GameHandler::Message::Minimap

namespace Framework::GameHandler::Message::Chat {

// The kinds of name label over an actor.
enum BubbleKind : std::uint32_t {
    BUBBLE_NPC = 0,    // an NPC's name
    BUBBLE_GROUND = 1, // money or an item on the ground
};

// Shows a name label in the colour (0xRRGGBB) over the actor.
class CreateBubble final : public Framework::System::Message::Heap<0x7004000a> {
public:
    CreateBubble(std::uint32_t kind, std::uint32_t actorId, std::uint32_t colour, std::string text)
        : m_dwKind(kind), m_dwActorId(actorId), m_dwColour(colour), m_strText(std::move(text))
    {
    }

    std::uint32_t m_dwKind;
    std::uint32_t m_dwActorId;
    std::uint32_t m_dwColour;
    std::string m_strText;
};

// The chat text an actor says, shown over it; an empty text shows nothing.
class BubbleDesc final : public Framework::System::Message::Heap<0x7004000e> {
public:
    BubbleDesc(std::uint32_t actorId, std::string text) : m_dwActorId(actorId), m_strText(std::move(text)) {}

    std::uint32_t m_dwActorId;
    std::string m_strText;
};

// Recolours or retexts the actor's name label.
class UpdateBubble final : public Framework::System::Message::Heap<0x7004000f> {
public:
    UpdateBubble(std::uint32_t kind, std::uint32_t actorId, std::uint32_t colour, std::string text)
        : m_dwKind(kind), m_dwActorId(actorId), m_dwColour(colour), m_strText(std::move(text))
    {
    }

    std::uint32_t m_dwKind;
    std::uint32_t m_dwActorId;
    std::uint32_t m_dwColour;
    std::string m_strText;
};

// Removes the actor's name label.
class DestroyBubble final : public Framework::System::Message::Heap<0x7004000b> {
public:
    explicit DestroyBubble(std::uint32_t actorId) : m_dwActorId(actorId) {}

    std::uint32_t m_dwActorId;
};

} // namespace Framework::GameHandler::Message::Chat
