#pragma once
// The environment sounds of the doll stage, posted by its sound effect unit and taken by the sound
// manager: a sound file played once, some times or without end, at a world position (none when x,
// y and z are all 0) and heard within a range; known by its id within its file.

#include <cstdint>
#include <string>
#include <utility>

#include "module/system/message/message.h"

namespace Framework::DollStage::Message::Environment::Sound {

// Starts a sound, or moves the one of the same id and file.
class SoundStart final : public Framework::System::Message::Pooled<SoundStart, 0x60050001> {
public:
    SoundStart(std::uint32_t id, std::int32_t loops, float volume, float range, float x, float y, float z,
               std::string fileName)
        : m_dwID(id), m_nLoops(loops), m_fVolume(volume), m_fRange(range), m_fX(x), m_fY(y), m_fZ(z),
          m_strFileName(std::move(fileName))
    {
    }

    std::uint32_t m_dwID;
    std::int32_t m_nLoops;   // 0: without end
    float m_fVolume;         // 0 to 100
    float m_fRange;          // the horizontal distance at which it has faded out
    float m_fX, m_fY, m_fZ;
    std::string m_strFileName;
};

// Fades a sound out.
class SoundStop final : public Framework::System::Message::Pooled<SoundStop, 0x60050002> {
public:
    SoundStop(std::uint32_t id, std::string fileName) : m_dwID(id), m_strFileName(std::move(fileName)) {}

    std::uint32_t m_dwID;
    std::string m_strFileName;
};

// Moves a sound.
class SoundUpdate final : public Framework::System::Message::Pooled<SoundUpdate, 0x60050003> {
public:
    SoundUpdate(std::uint32_t id, std::string fileName, float x, float y, float z)
        : m_dwID(id), m_strFileName(std::move(fileName)), m_fX(x), m_fY(y), m_fZ(z)
    {
    }

    std::uint32_t m_dwID;
    std::string m_strFileName;
    float m_fX, m_fY, m_fZ;
};

} // namespace Framework::DollStage::Message::Environment::Sound
