// The SDL audio back end under SDL's dummy audio driver (SDL_AUDIODRIVER=dummy).

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/audio_backend.h"
#include "sound_files.h"

namespace {

TEST(SdlAudio, OpensAndClosesTheDevice)
{
    Platform::InstallAudioBackend(Platform::CreateSdlAudioBackend());
    ASSERT_TRUE(Platform::AudioStartup());
    const Platform::AudioDriver driver = Platform::OpenDigitalDriver(44100, 16, 2, 0);
    ASSERT_NE(driver, 0u);
    const Platform::SampleHandle sample = Platform::AllocateSampleHandle(driver);
    ASSERT_NE(sample, 0u);
    const std::string wav = SteadyWav(441, 100, 100);
    EXPECT_EQ(Platform::SetSampleFile(sample, wav.data(), static_cast<std::uint32_t>(wav.size())), 1);
    Platform::StartSample(sample);
    Platform::SetSampleVolumePan(sample, 0.5f, 0.5f);
    Platform::EndSample(sample);
    // An ended sample still belongs to the open driver and reports SMP_DONE. After the close the
    // same handle reads 0, so the status is checked on both sides of CloseDigitalDriver.
    EXPECT_EQ(Platform::SampleStatus(sample), Platform::SMP_DONE);
    Platform::CloseDigitalDriver(driver);
    EXPECT_EQ(Platform::SampleStatus(sample), 0) << "closing the driver ends its handles";
    // The handle of this second opening is only compared with 0 and not kept, so AudioShutdown
    // runs while a driver is still open, unlike the first one, which was closed by hand.
    EXPECT_NE(Platform::OpenDigitalDriver(44100, 16, 2, 0), 0u) << "and it opens again";
    Platform::AudioShutdown();
    Platform::InstallAudioBackend(nullptr);
}

} // namespace
