#pragma once
// The sound messages of the scene models, all taken by the sound manager. Kind 2 is the background
// music, a stream named by a file name relative to the sound folder; the background-sound model
// posts them with an empty tag. Any other kind only replaces the name and tag the manager
// remembers.

#include <cstdint>
#include <string>
#include <utility>

#include "module/system/message/message.h"

namespace SoundMessage {

// The background-music kind.
constexpr std::uint32_t kStream = 2;

// The fields every sound message carries.
template <typename Derived, std::uint32_t Id>
class Named : public Framework::System::Message::Pooled<Derived, Id> {
public:
    Named(std::uint32_t kind, std::string name, std::string tag)
        : m_dwKind(kind), m_strName(std::move(name)), m_strTag(std::move(tag))
    {
    }

    std::uint32_t m_dwKind;
    std::string m_strName;
    std::string m_strTag;
};

} // namespace SoundMessage

// Opens the named stream (once for a name and tag).
class CSoundNewMsg final : public SoundMessage::Named<CSoundNewMsg, 0xB0001> {
public:
    using Named::Named;
};

// Closes the named stream. Nothing in the program posts it.
class CSoundDeleteMsg final : public SoundMessage::Named<CSoundDeleteMsg, 0xB0002> {
public:
    using Named::Named;
};

// Plays the named stream with the loop count (0: without end), fading it in.
class CSoundPlayMsg final : public SoundMessage::Named<CSoundPlayMsg, 0xB0003> {
public:
    CSoundPlayMsg(std::uint32_t kind, std::int32_t loops, std::string name, std::string tag)
        : Named(kind, std::move(name), std::move(tag)), m_nLoops(loops)
    {
    }

    std::int32_t m_nLoops;
};

// Fades the named stream out.
class CSoundStopMsg final : public SoundMessage::Named<CSoundStopMsg, 0xB0005> {
public:
    using Named::Named;
};
