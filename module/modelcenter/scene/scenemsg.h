#pragma once
// The choices the pre-game windows post for the scenes: the start menu's mode, and the character
// selection, creation and channel selection screens' actions.

#include <cstdint>
#include <string>
#include <utility>

#include "module/system/message/message.h"

// The start menu's mode: 0 the game, 1 the demo, 2 the map tool, 4 the character viewer, 8 the
// action-script tool, 14 exit.
class CModeMenuMsg final : public Framework::System::Message::Pooled<CModeMenuMsg, 0x30030001> {
public:
    explicit CModeMenuMsg(std::int32_t mode) : m_nMode(mode) {}

    std::int32_t m_nMode;
};

// Actions of the character selection: 0 go to creation, 1 log out, 2 connect with the selected
// character, 3 delete the selected character, 4 select the character in the slot.
class CSelectCharMsg final : public Framework::System::Message::Pooled<CSelectCharMsg, 0x30030118> {
public:
    CSelectCharMsg(std::uint32_t action, std::uint32_t slot) : m_dwAction(action), m_dwSlot(slot) {}

    std::uint32_t m_dwAction;
    std::uint32_t m_dwSlot;
};

// Actions of the character creation: 0 back, 1 create, 2 and 3 start turning left and right, 4 to
// 7 the class of list button 1 to 4, 10 and 11 the start map, 12 stop turning, 13 a tick (the
// value is its elapsed milliseconds).
class CCreateCharMsg final : public Framework::System::Message::Pooled<CCreateCharMsg, 0x30030119> {
public:
    CCreateCharMsg(std::uint32_t action, std::uint32_t value) : m_dwAction(action), m_dwValue(value) {}

    std::uint32_t m_dwAction;
    std::uint32_t m_dwValue;
};

// The channel chosen in the channel selection window (0 to 19); the first field is always 0.
class CSelectChannelMsg final : public Framework::System::Message::Pooled<CSelectChannelMsg, 0x30030120> {
public:
    CSelectChannelMsg(std::uint32_t zero, std::uint32_t channel) : m_dwZero(zero), m_dwChannel(channel) {}

    std::uint32_t m_dwZero;
    std::uint32_t m_dwChannel;
};

// The name typed in the character creation window, to be checked and sent.
class CCreateCharInAccountMsg final : public Framework::System::Message::Pooled<CCreateCharInAccountMsg, 0x30030100> {
public:
    explicit CCreateCharInAccountMsg(std::string name) : m_strName(std::move(name)) {}

    std::string m_strName;
};
