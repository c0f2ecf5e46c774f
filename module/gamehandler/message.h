#pragma once
// Window messages of the game handlers that the connection flow and the game's keys post or hear.

#include <cstdint>

#include "module/system/message/message.h"

namespace Framework::GameHandler::Message::MsgBox {

// Opens the age-rating message box.
class ShowRank18 final : public Framework::System::Message::Heap<0x70030002> {};

} // namespace Framework::GameHandler::Message::MsgBox

namespace Framework::GameHandler::Message::TestManage {

// The queue window's exit or cancel button was clicked.
class HideUI final : public Framework::System::Message::Heap<0x70250001> {};

} // namespace Framework::GameHandler::Message::TestManage

namespace Framework::GameHandler::Message::SystemWnd {

// Opens and closes the system window (window 35).
class ShowUI final : public Framework::System::Message::Heap<0x70230000> {};
class HideUI final : public Framework::System::Message::Heap<0x70230001> {};

} // namespace Framework::GameHandler::Message::SystemWnd

namespace Framework::GameHandler::Message::Minimap {

// Which of the big map's two buttons the minimap window shows: 1 the show button (the big map is
// closed), 0 the hide button.
class BigmapButton final : public Framework::System::Message::Heap<0x70210007> {
public:
    explicit BigmapButton(std::uint8_t flag) : m_byFlag(flag) {}

    std::uint8_t m_byFlag;
};

} // namespace Framework::GameHandler::Message::Minimap
