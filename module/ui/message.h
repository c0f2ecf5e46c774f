#pragma once
// The messages of the interface framework.

#include <cstdint>

#include "module/system/message/message.h"

namespace Framework::UI::Message::Focus {

// Moves the keyboard focus to the composite of the id (-1 removes it); posted by window handlers.
class Force final : public Framework::System::Message::Heap<0x90000000> {
public:
    explicit Force(std::int32_t compositeId) : m_nCompositeId(compositeId) {}

    std::int32_t m_nCompositeId;
};

} // namespace Framework::UI::Message::Focus
