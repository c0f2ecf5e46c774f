#pragma once
// The volume messages of the options window, posted when a volume slider changes and taken by the
// sound manager.

#include <cstdint>

#include "module/system/message/message.h"

// The new background-music volume, 0 to 127.
class CBGVolumnMsg final : public Framework::System::Message::Pooled<CBGVolumnMsg, 0x30030109> {
public:
    explicit CBGVolumnMsg(std::int32_t volume) : m_nVolume(volume) {}

    std::int32_t m_nVolume;
};

// The new effect volume, 0 to 127.
class CEffectVolumnMsg final : public Framework::System::Message::Pooled<CEffectVolumnMsg, 0x30030110> {
public:
    explicit CEffectVolumnMsg(std::int32_t volume) : m_nVolume(volume) {}

    std::int32_t m_nVolume;
};
