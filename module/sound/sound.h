#pragma once
// The sound objects the sound manager plays: a sample, a sound file loaded whole as a Sound
// resource and played on one of the manager's sample handles (the environment sounds), and a
// stream, a file read from the sound folder as it plays with a fade level of its own (the
// background music). Volumes run from 0 to 100; the audio layer gets the volume times 0.01 times
// the manager's current volume (0 to 127) over 127.

#include <cstdint>
#include <string>

#include "platform/audio.h"

namespace Framework::ResManager {
class IResource;
}
class IMssMgr;

// The factor that takes a 0 to 127 volume to 0 to 1.
constexpr float kSoundVolumeScale = 0.007874016f;

// What samples and streams share: names, loop count and volume.
class CSound {
public:
    // Loop count 1, empty tag, name and path, volume 100; the folder is the property
    // "RealDataPath" followed by "Sound\".
    CSound();
    virtual ~CSound() = default;

    virtual std::int32_t GetLoopCount() const { return m_nLoopCount; }
    virtual std::string GetTag() const { return m_strTag; }
    virtual std::string GetName() const { return m_strName; }
    virtual std::string GetFolder() const { return m_strFolder; }
    virtual std::string GetPath() const { return m_strPath; }
    virtual void SetVolume(float volume) { m_fVolume = volume; }
    virtual float GetVolume() const { return m_fVolume; }
    virtual void SetLoopCount(std::int32_t loops) { m_nLoopCount = loops; }
    virtual void SetTag(const std::string& tag) { m_strTag = tag; }
    virtual void SetName(const std::string& name) { m_strName = name; }
    virtual void SetFolder(const std::string& folder) { m_strFolder = folder; }
    virtual void SetPath(const std::string& path) { m_strPath = path; }

protected:
    std::int32_t m_nLoopCount = 1;  // 0: without end
    std::string m_strTag;
    std::string m_strName;
    std::string m_strFolder;
    std::string m_strPath;
    float m_fVolume = 100.0f;
};

// A sound file held whole in memory, played on a handle the manager lends it.
class CDigSample final : public CSound {
public:
    // Bound to the driver (0: none).
    explicit CDigSample(Platform::AudioDriver driver) : m_hDriver(driver) {}
    // Ends the handle's sound (with a driver) and gives the resource back.
    ~CDigSample() override;
    CDigSample(const CDigSample&) = delete;
    CDigSample& operator=(const CDigSample&) = delete;

    // Sets the name and loads the Sound resource of it; false when the repository has none.
    bool Load(const std::string& name);
    // The name's last three characters (the whole name when shorter).
    std::string GetExtension() const { return m_strExtension; }
    // The file's bytes and their count; null and 0 before a load.
    const std::uint8_t* GetImage() const;
    std::uint32_t GetImageSize() const;
    // True with a handle and a driver while the handle plays.
    bool IsPlaying() const;
    // Keeps the volume (0 to 100) and, while playing, hands volume x 0.01 x master and the pan
    // to the handle.
    void SetVolumePan(float master, float volume, float pan);
    // The handle it was started on and its place among the manager's handles.
    void SetHandle(Platform::SampleHandle handle, std::int32_t index)
    {
        m_hSample = handle;
        m_nHandleIndex = index;
    }
    Platform::SampleHandle GetHandle() const { return m_hSample; }

private:
    Platform::SampleHandle m_hSample = 0;
    Framework::ResManager::IResource* m_pResource = nullptr;
    std::string m_strExtension;
    std::int32_t m_nHandleIndex = 0;
    Platform::AudioDriver m_hDriver;
};

// A sound file played from the disk, faded in and out by the manager's stream step.
class CDigStream final : public CSound {
public:
    explicit CDigStream(IMssMgr& manager) : m_Manager(manager) {}
    // Closes the layer's stream.
    ~CDigStream() override;
    CDigStream(const CDigStream&) = delete;
    CDigStream& operator=(const CDigStream&) = delete;

    // Sets the name and the path (folder + name) and opens the stream; without one (the file
    // cannot be opened or decoded, or the name leaves the sound folder) the trace
    // " %s file not load " is written and every later call does nothing.
    void Open(const std::string& name);
    // With a driver: keeps the loop count, plays from the start at volume 10 and sets the on flag.
    void Play(std::int32_t loops);
    // With a driver: clears the on flag, so that the stream step fades it out.
    void FadeOut();
    // Keeps the volume within 0 to 100 (below 0 pauses the stream) and applies it with the
    // manager's background current volume.
    void SetVolume(float volume) override;
    // Applies the kept volume with the given manager volume, keeping it.
    void ApplyVolume(std::int32_t managerVolume);
    // True with a driver while the stream plays.
    bool IsPlaying() const;
    // True from Play to FadeOut.
    bool IsOn() const { return m_bOn; }
    Platform::StreamHandle GetStream() const { return m_hStream; }

private:
    Platform::StreamHandle m_hStream = 0;
    IMssMgr& m_Manager;
    bool m_bOn = false;
};
