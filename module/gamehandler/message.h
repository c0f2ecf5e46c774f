#pragma once
// Window messages of the game handlers that the connection flow and the game model post or hear.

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

} // namespace Framework::GameHandler::Message::Skill
