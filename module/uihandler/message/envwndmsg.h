#pragma once
// The environment editor's messages: the scenes' console word "envwnd" opens and closes window 53,
// and the registry's RefreshAll tells the stack count window to refresh.

#include "module/system/message/message.h"

namespace Model::Message::EnvWnd {

// Opens the environment editor window (53).
class ShowEnvWnd final : public Framework::System::Message::Heap<0x50050001> {};
// Closes the environment editor window.
class HideEnvWnd final : public Framework::System::Message::Heap<0x50050002> {};
// The stack count window refreshes. An id of its own: on the hide's id every refresh would close
// the environment editor and never reach the stack count window.
class StackCount final : public Framework::System::Message::Heap<0x50050003> {};

} // namespace Model::Message::EnvWnd
