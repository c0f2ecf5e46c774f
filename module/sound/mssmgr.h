#pragma once
// The sound manager: the environment sounds of the doll stage in a pool keyed by file name (at
// most three per file, each with a position heard within a range around the listener), the
// background music as streams with fade-in and fade-out, and the background and effect volumes of
// the option file. Runs on the main thread only; everything reaches it as messages.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "module/sound/imssmgr.h"
#include "module/sound/sound.h"
#include "platform/math/math3d.h"

namespace Framework::DollStage::Message::Environment::Sound {
class SoundStart;
class SoundStop;
class SoundUpdate;
} // namespace Framework::DollStage::Message::Environment::Sound

// One environment sound of the pool.
struct SoundPoolEntry {
    std::uint32_t id = 0;          // unique within its file's list
    std::uint32_t fade = 0;        // milliseconds left of a fade-out
    bool stopping = false;
    bool startPending = true;      // until the first start attempt
    float volume = 0.0f;           // full volume, 0 to 100
    float range = 0.0f;            // the horizontal distance at which it is silent
    std::int32_t loops = 1;        // 0: without end
    float x = 0.0f, y = 0.0f, z = 0.0f;  // all 0: not positional
    std::string fileName;
    std::unique_ptr<CDigSample> sample;
};

class CMssMgr : public IMssMgr {
public:
    // The most sample handles held, and the most entries of one file.
    static constexpr std::uint32_t kMaxHandles = 32;
    static constexpr std::size_t kMaxEntriesPerFile = 3;

    CMssMgr();
    // Deletes the pool's samples, ends the handles, pauses the streams, puts the master volume
    // back, releases the handles, closes and deletes the streams, closes the driver and shuts the
    // layer down.
    ~CMssMgr() override;
    CMssMgr(const CMssMgr&) = delete;
    CMssMgr& operator=(const CMssMgr&) = delete;

    void Init() override;
    bool OnMessage(Framework::System::IMessage* message) override;
    Platform::AudioDriver GetDigitalDriver() const override { return m_hDriver; }
    std::int32_t GetPitch() const override { return m_nPitch; }
    std::uint32_t GetSampleHandleCount() const override { return m_dwHandleCount; }
    std::int32_t GetBackgroundVolume() const override { return m_nBackgroundVolume; }
    std::int32_t GetEffectVolume() const override { return m_nEffectVolume; }
    std::int32_t GetBackgroundCurrent() const override { return m_bBackgroundMute ? 0 : m_nBackgroundVolume; }
    std::int32_t GetEffectCurrent() const override { return m_bEffectMute ? 0 : m_nEffectVolume; }
    bool IsBackgroundMuted() const override { return m_bBackgroundMute; }
    bool IsEffectMuted() const override { return m_bEffectMute; }
    void SetBackgroundVolume(std::int32_t volume, std::int32_t mute) override;
    void SetEffectVolume(std::int32_t volume, std::int32_t mute) override;

    // What the tests look at: the pool by file name, the streams in creation order, the listener
    // of the last positional update.
    const std::map<std::string, std::vector<std::unique_ptr<SoundPoolEntry>>>& GetPool() const { return m_Pool; }
    const std::vector<std::unique_ptr<CDigStream>>& GetStreams() const { return m_Streams; }
    const Platform::Vector3& GetListener() const { return m_Listener; }
    Platform::SampleHandle GetSampleHandle(std::uint32_t index) const { return m_Handles[index]; }

private:
    using EntryList = std::vector<std::unique_ptr<SoundPoolEntry>>;

    // Remembers the stream message's name and tag.
    void Remember(const std::string& name, const std::string& tag);
    CDigStream* FindStream(const std::string& name, const std::string& tag) const;
    void NewStream();
    void DeleteStream();
    void PlayStream(std::int32_t loops);
    void FadeOutStream();
    void StepStreams(std::uint32_t elapsed);

    void OnSoundStart(const Framework::DollStage::Message::Environment::Sound::SoundStart& message);
    void OnSoundStop(const Framework::DollStage::Message::Environment::Sound::SoundStop& message);
    void OnSoundUpdate(const Framework::DollStage::Message::Environment::Sound::SoundUpdate& message);
    bool CreateEntrySample(SoundPoolEntry& entry);
    void UpdateEntryVolume(SoundPoolEntry& entry);
    void StartEntrySample(SoundPoolEntry& entry);
    void StepPool(std::uint32_t elapsed);

    std::vector<std::unique_ptr<CDigStream>> m_Streams;
    bool m_bInitialised = false;
    std::int32_t m_nPitch = 64;
    Platform::AudioDriver m_hDriver = 0;
    std::uint32_t m_dwHandleCount = 0;
    Platform::SampleHandle m_Handles[kMaxHandles] = {};
    std::uint32_t m_dwSavedVolume = Platform::kFullMasterVolume;
    bool m_bBackgroundMute = false;
    std::int32_t m_nBackgroundVolume = 0;
    bool m_bEffectMute = false;
    std::int32_t m_nEffectVolume = 0;
    std::string m_strLastName;
    std::string m_strLastTag;
    std::map<std::string, EntryList> m_Pool;
    Platform::Vector3 m_Listener;
    // The files whose image the layer refused, reported once each.
    std::set<std::string> m_Refused;
};
