#pragma once
// The messages between the character viewer and its main window.

#include <cstdint>
#include <string>
#include <utility>

#include "module/system/message/message.h"

// From the main window to the viewer: a menu type, a text and the time-length text.
class CCharViewerMainWndMenuMsg final : public Framework::System::Message::Heap<0x30040021> {
public:
    CCharViewerMainWndMenuMsg(std::int32_t type, std::string text, std::string timeLength)
        : m_nType(type), m_strText(std::move(text)), m_strTimeLength(std::move(timeLength))
    {
    }
    std::int32_t m_nType;
    std::string m_strText;
    std::string m_strTimeLength;
};

// From the viewer to the main window: a chosen file (type 0 skeleton, 1 animation, 2 mesh,
// 3 texture pack) and its path.
class CCharViewerMainWndSendMsg final : public Framework::System::Message::Heap<0x30040022> {
public:
    CCharViewerMainWndSendMsg(std::int32_t type, std::string text) : m_nType(type), m_strText(std::move(text)) {}
    std::int32_t m_nType;
    std::string m_strText;
};
