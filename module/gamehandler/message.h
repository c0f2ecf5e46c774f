#pragma once
// Window messages of the game handlers that the connection flow posts or hears.

#include "module/system/message/message.h"

namespace Framework::GameHandler::Message::MsgBox {

// Opens the age-rating message box.
class ShowRank18 final : public Framework::System::Message::Heap<0x70030002> {};

} // namespace Framework::GameHandler::Message::MsgBox

namespace Framework::GameHandler::Message::TestManage {

// The queue window's exit or cancel button was clicked.
class HideUI final : public Framework::System::Message::Heap<0x70250001> {};

} // namespace Framework::GameHandler::Message::TestManage
