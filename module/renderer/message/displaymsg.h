#pragma once
// The display change that the options window posts: the view center rebuilds the renderer for the
// new size.

#include <cstdint>

#include "module/system/message/message.h"

namespace Framework::ViewCenter::Message::Display {

class UpdateDisplay final : public Framework::System::Message::Heap<0xa0000000> {
public:
    UpdateDisplay(std::int32_t width, std::int32_t height, std::uint8_t depth, std::uint8_t mode)
        : m_nWidth(width), m_nHeight(height), m_byDepth(depth), m_byMode(mode)
    {
    }

    std::int32_t m_nWidth;
    std::int32_t m_nHeight;
    std::uint8_t m_byDepth;
    std::uint8_t m_byMode;  // 1: full screen
};

} // namespace Framework::ViewCenter::Message::Display
