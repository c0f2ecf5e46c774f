#pragma once
// The input messages of the message queue's input source: the cursor position of each pass, and
// the keyboard, character and input-method messages meant for the control that holds the focus.

#include <cstdint>
#include <string>
#include <utility>

#include "module/system/message/message.h"

// The cursor position, made once per pass.
class CMouseCursorMsg final : public Framework::System::Message::Pooled<CMouseCursorMsg, 0x10021> {
public:
    CMouseCursorMsg(std::int32_t x, std::int32_t y) : m_nX(x), m_nY(y) {}

    std::int32_t m_nX;  // client coordinates
    std::int32_t m_nY;
};

class CKeyDownMsg final
    : public Framework::System::Message::Pooled<CKeyDownMsg, 0x20001, Framework::System::Message::IFocus> {
public:
    explicit CKeyDownMsg(std::uint32_t key) : m_dwKey(key) {}

    std::uint32_t m_dwKey;  // the virtual key
};

class CKeyUpMsg final
    : public Framework::System::Message::Pooled<CKeyUpMsg, 0x20002, Framework::System::Message::IFocus> {
public:
    explicit CKeyUpMsg(std::uint32_t key) : m_dwKey(key) {}

    std::uint32_t m_dwKey;  // the virtual key
};

class CCharMsg final
    : public Framework::System::Message::Pooled<CCharMsg, 0x20003, Framework::System::Message::IFocus> {
public:
    explicit CCharMsg(std::uint32_t code) : m_dwChar(code) {}

    std::uint32_t m_dwChar;  // the character code of the character message
};

// The Escape character, typed while no mouse button was held (the stage's mouse posts it).
class CCharEscapeMsg final
    : public Framework::System::Message::Pooled<CCharEscapeMsg, 0x20004, Framework::System::Message::IFocus> {
};

// The text being composed; empty when the composition was cleared.
class CImeCompStrMsg final
    : public Framework::System::Message::Pooled<CImeCompStrMsg, 0x20005, Framework::System::Message::IFocus> {
public:
    explicit CImeCompStrMsg(std::string text) : m_strText(std::move(text)) {}

    std::string m_strText;
};

// The finished text of a composition (typed text outside ASCII arrives this way).
class CImeResultStrMsg final
    : public Framework::System::Message::Pooled<CImeResultStrMsg, 0x20006, Framework::System::Message::IFocus> {
public:
    explicit CImeResultStrMsg(std::string text) : m_strText(std::move(text)) {}

    std::string m_strText;
};

// Switches text input of the main window on or off; the input source takes it.
class CImeEnableMsg final
    : public Framework::System::Message::Pooled<CImeEnableMsg, 0x20007, Framework::System::Message::IFocus> {
public:
    explicit CImeEnableMsg(bool enable) : m_bEnable(enable) {}

    bool m_bEnable;
};
