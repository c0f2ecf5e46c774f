// The SDL audio back end of the real program: SDL's device pulls mixed data in its callback, on
// SDL's own thread, while SDL holds the device's lock.

#include <SDL.h>

#include <cstdio>

#include "platform/audio_backend.h"

namespace Platform {

namespace {

class SdlAudioBackend final : public MixingAudioBackend {
public:
    ~SdlAudioBackend() override { Shutdown(); }

    bool Startup() override
    {
        if (!m_started)
            m_started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!m_started)
            std::fprintf(stderr, "SDL audio could not start: %s\n", SDL_GetError());
        return m_started;
    }

    void Shutdown() override
    {
        MixingAudioBackend::Shutdown();
        if (m_started)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_started = false;
    }

protected:
    bool OpenOutput(std::uint32_t rate) override
    {
        if (!m_started)
            return false;
        SDL_AudioSpec wanted{};
        wanted.freq = static_cast<int>(rate);
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 2;
        wanted.samples = 1024;
        wanted.callback = &SdlAudioBackend::Fill;
        wanted.userdata = this;
        // SDL converts when the device wants another format; the mixer always gives this one.
        m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (m_device == 0) {
            std::fprintf(stderr, "No sound device: %s\n", SDL_GetError());
            return false;
        }
        SDL_PauseAudioDevice(m_device, 0);
        return true;
    }

    void CloseOutput() override
    {
        if (m_device != 0)
            SDL_CloseAudioDevice(m_device);
        m_device = 0;
    }

    void LockOutput() override
    {
        if (m_device != 0)
            SDL_LockAudioDevice(m_device);
    }

    void UnlockOutput() override
    {
        if (m_device != 0)
            SDL_UnlockAudioDevice(m_device);
    }

private:
    static void SDLCALL Fill(void* backend, Uint8* stream, int bytes)
    {
        static_cast<SdlAudioBackend*>(backend)->Mix(reinterpret_cast<std::int16_t*>(stream),
                                                    static_cast<std::size_t>(bytes) / 4);
    }

    bool m_started = false;
    SDL_AudioDeviceID m_device = 0;
};

} // namespace

std::unique_ptr<IAudioBackend> CreateSdlAudioBackend() { return std::make_unique<SdlAudioBackend>(); }

} // namespace Platform
