#pragma once
// The map producer's messages for the map tool: create a map of a size, and load or save the map,
// its objects, effects, attributes or object pack under a name. While the map editor does not run
// no model takes them.

#include <cstdint>
#include <string>
#include <utility>

#include "module/system/message/message.h"

namespace ProducerMessage {

// A message that carries one name.
template <typename Derived, std::uint32_t Id>
class Named : public Framework::System::Message::Pooled<Derived, Id> {
public:
    explicit Named(std::string name) : m_strName(std::move(name)) {}
    std::string m_strName;
};

} // namespace ProducerMessage

class CPDCreateMapMsg final : public Framework::System::Message::Pooled<CPDCreateMapMsg, 0x30050001> {
public:
    CPDCreateMapMsg(std::string name, std::int32_t width, std::int32_t height)
        : m_strName(std::move(name)), m_nWidth(width), m_nHeight(height)
    {
    }
    std::string m_strName;
    std::int32_t m_nWidth;
    std::int32_t m_nHeight;
};

class CPDLoadMapMsg final : public ProducerMessage::Named<CPDLoadMapMsg, 0x30050002> { using Named::Named; };
class CPDLoadObjectMsg final : public ProducerMessage::Named<CPDLoadObjectMsg, 0x30050003> { using Named::Named; };
class CPDLoadEffectMsg final : public ProducerMessage::Named<CPDLoadEffectMsg, 0x30050004> { using Named::Named; };
class CPDLoadAttributeMsg final : public ProducerMessage::Named<CPDLoadAttributeMsg, 0x30050005> { using Named::Named; };
class CPDLoadObjectPackMsg final : public ProducerMessage::Named<CPDLoadObjectPackMsg, 0x30050006> { using Named::Named; };
class CPDSaveMapMsg final : public ProducerMessage::Named<CPDSaveMapMsg, 0x30050007> { using Named::Named; };
class CPDSaveObjectMsg final : public ProducerMessage::Named<CPDSaveObjectMsg, 0x30050008> { using Named::Named; };
class CPDSaveEffectMsg final : public ProducerMessage::Named<CPDSaveEffectMsg, 0x30050009> { using Named::Named; };
class CPDSaveAttributeMsg final : public ProducerMessage::Named<CPDSaveAttributeMsg, 0x3005000a> { using Named::Named; };
class CPDSaveObjectPackMsg final : public ProducerMessage::Named<CPDSaveObjectPackMsg, 0x3005000b> { using Named::Named; };
