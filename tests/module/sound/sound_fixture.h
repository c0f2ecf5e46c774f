#pragma once
// The sound manager over the in-memory audio back end, with sound files in a fresh data folder
// (its "Sound/" folder both for the Sound resources and the streams), an option table, a camera
// whose eye and look-at the test sets, and a local player the test can make.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actor_stubs.h"
#include "camera_double.h"
#include "data_installation.h"
#include "fixed_options.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/soundmsg.h"
#include "module/dollstage/stagesetting.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"
#include "module/sound/mssmgr.h"
#include "module/system/message/message.h"
#include "platform/memory_audio.h"
#include "platform/memory_backend.h"
#include "recording_kernel.h"
#include "sound_files.h"

class FakeCamera final : public CameraDouble {
public:
    Platform::Vector3 GetEye() const override { return eye; }
    Platform::Vector3 GetLookAt() const override { return lookAt; }

    // Looking along +z at the origin: the viewer's right is +x.
    Platform::Vector3 eye{0.0f, 10.0f, -10.0f};
    Platform::Vector3 lookAt{0.0f, 0.0f, 0.0f};
};

class FakeLocalPlayer final : public Framework::ModelCenter::Model2::IGameUser {
public:
    FakeLocalPlayer() { Register(this); }
    ~FakeLocalPlayer() override { Unregister(); }
    void Init() override {}
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    Framework::Creature::IPC* GetPC() const override { return nullptr; }
    Framework::ModelCenter::Model2::IActor* GetActor() const override { return actor.get(); }

    std::unique_ptr<StubActor> actor = std::make_unique<StubActor>(Framework::ModelCenter::Model2::AT_PC, 7);
};

class SoundTest : public ::testing::Test {
protected:
    using SoundStart = Framework::DollStage::Message::Environment::Sound::SoundStart;
    using SoundStop = Framework::DollStage::Message::Environment::Sound::SoundStop;
    using SoundUpdate = Framework::DollStage::Message::Environment::Sound::SoundUpdate;

    SoundTest()
    {
        // Files are read only inside the installation.
        backend.SetModulePath(data.Root() + "bin/talmire");
        IPropertyManager& properties = *kernel.GetPropertyManager();
        properties.SetValue("path_sound", "Sound\\");
        properties.SetValue("RealDataPath", data.Root());
        options.record.backsound = 127;
        options.record.effectsound = 127;
    }

    // Makes the manager and calls Init.
    CMssMgr& Start()
    {
        manager = std::make_unique<CMssMgr>();
        manager->Init();
        return *manager;
    }

    // Offers the message; true when the manager took it.
    bool Send(Framework::System::IMessage&& message) { return manager->OnMessage(&message); }
    bool Tick(std::uint32_t elapsed) { return Send(CTimeMsg(elapsed, 0, 0)); }

    // Writes a sound file into the sound folder.
    void WriteSound(const std::string& name, const std::string& bytes) const { data.Write("Sound/" + name, bytes); }

    // The pool's entries of a file (none when the file has no list).
    std::vector<const SoundPoolEntry*> Entries(const std::string& file) const
    {
        std::vector<const SoundPoolEntry*> found;
        const auto it = manager->GetPool().find(file);
        if (it != manager->GetPool().end()) {
            for (const auto& entry : it->second)
                found.push_back(entry.get());
        }
        return found;
    }

    // The number of the manager's handles that play.
    int Playing() const
    {
        int count = 0;
        for (std::uint32_t i = 0; i < manager->GetSampleHandleCount(); ++i)
            count += Platform::SampleStatus(manager->GetSampleHandle(i)) == Platform::SMP_PLAYING ? 1 : 0;
        return count;
    }

    RecordingKernel kernel;
    Framework::System::Message::Allocator pool;
    DataInstallation data{std::filesystem::temp_directory_path().string()};
    FixedOptions options;
    FakeCamera camera;
    Platform::MemoryAudioBackend& audio = Platform::InstallMemoryAudioBackend();
    Platform::MemoryBackend& backend = Platform::InstallMemoryBackend();
    std::unique_ptr<CMssMgr> manager;
};
