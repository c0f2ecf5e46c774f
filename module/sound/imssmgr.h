#pragma once
// The sound manager's face: the one component that makes sound. The main loop makes it last in
// its initialisation, calls Init at once, offers it every message after the view center, the
// message queue and the model center, and deletes it after the model center and the view center.
// Everything else reaches it by posting messages; the sound objects it owns ask it for the driver
// and the background volume.

#include <cstdint>

#include "platform/audio.h"

namespace Framework::System {
class IMessage;
}

class IMssMgr {
public:
    // Ends every sound, puts the master volume back and closes the audio layer.
    virtual ~IMssMgr() = default;
    // Opens the driver and takes the sample handles, once.
    virtual void Init() = 0;
    // True when the manager took the message (never the tick).
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
    // The driver; 0 before Init and when no device opened.
    virtual Platform::AudioDriver GetDigitalDriver() const = 0;
    // The pitch of pooled samples in 64ths above their own rate, less one: 64.
    virtual std::int32_t GetPitch() const = 0;
    virtual std::uint32_t GetSampleHandleCount() const = 0;
    // Volumes on the 0 to 127 scale; "current" is the one in force (0 while muted).
    virtual std::int32_t GetBackgroundVolume() const = 0;
    virtual std::int32_t GetEffectVolume() const = 0;
    virtual std::int32_t GetBackgroundCurrent() const = 0;
    virtual std::int32_t GetEffectCurrent() const = 0;
    virtual bool IsBackgroundMuted() const = 0;
    virtual bool IsEffectMuted() const = 0;
    // Sets the volume and the mute (non-zero: muted); the background volume reaches the playing
    // music at once, the effect volume the environment sounds at their next update.
    virtual void SetBackgroundVolume(std::int32_t volume, std::int32_t mute) = 0;
    virtual void SetEffectVolume(std::int32_t volume, std::int32_t mute) = 0;
};
