/*
 * Keeps windows, input and time in memory, so that a test can drive them and then look at the
 * result. Window calls change records in a map keyed by handle, and input waits in a queue until
 * PollInput hands it to the sink. One nanosecond counter is the clock; it moves when a test, a
 * sleep or a wait moves it. Window records outlive DestroyNativeWindow, so they can still be read
 * afterwards.
 */
#include "platform/memory_backend.h"

#include "platform/input.h"
#include "platform/native_clock.h"

namespace Platform {

MemoryBackend::MemoryBackend() = default;

void MemoryBackend::SetScreenSize(int width, int height)
{
    m_screenWidth = width;
    m_screenHeight = height;
}

void MemoryBackend::SetTime(std::uint32_t milliseconds)
{
    // Widened before the multiplication: 5000 ms is 5000000000 ns, which no longer fits 32 bits.
    m_nanoseconds = static_cast<std::uint64_t>(milliseconds) * 1000000u;
}

void MemoryBackend::Advance(std::uint32_t milliseconds)
{
    m_nanoseconds += static_cast<std::uint64_t>(milliseconds) * 1000000u;
}

void MemoryBackend::SetModulePath(std::string path) { m_modulePath = std::move(path); }

void MemoryBackend::FailWindowCreation(bool fail) { m_failWindows = fail; }

void MemoryBackend::QueueInput(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // PollInput goes by the message, so a WM_IME_COMPOSITION queued here reaches PushComposition
    // with empty strings and without its wParam.
    m_input.push_back(Input{window, message, wParam, lParam, {}, {}});
}

void MemoryBackend::QueueComposition(WindowHandle window, LPARAM bits, std::string result, std::string composition)
{
    m_input.push_back(Input{window, WM_IME_COMPOSITION, 0, bits, std::move(result), std::move(composition)});
}

void MemoryBackend::SetTextInput(WindowHandle window, bool enabled)
{
    auto it = m_windows.find(window);
    if (it != m_windows.end())
        it->second.textInput = enabled;
}

bool MemoryBackend::CreateNativeWindow(WindowHandle window, const char* title, const Rect& client,
                                       std::uint32_t style)
{
    // Checked before the map is touched, so a refused creation leaves no record in Windows().
    if (m_failWindows)
        return false;
    NativeWindow& record = m_windows[window];
    // A handle used again starts over: the old style changes, ramp count and destroyed mark go.
    record = NativeWindow{};
    record.title = title;
    record.client = client;
    record.style = style;
    // 257 spreads 8 bits over 16: 0 stays 0, 128 gives 32896 and 255 gives 65535.
    for (std::uint32_t i = 0; i < 256; ++i)
        record.gamma.red[i] = record.gamma.green[i] = record.gamma.blue[i] = static_cast<std::uint16_t>(i * 257);
    return true;
}

bool MemoryBackend::GetGammaRamp(WindowHandle window, GammaRamp& ramp)
{
    auto it = m_windows.find(window);
    if (!m_gammaSupported || it == m_windows.end())
        return false;
    ramp = it->second.gamma;
    return true;
}

bool MemoryBackend::SetGammaRamp(WindowHandle window, const GammaRamp& ramp)
{
    auto it = m_windows.find(window);
    if (!m_gammaSupported || it == m_windows.end())
        return false;
    it->second.gamma = ramp;
    ++it->second.gammaChanges;
    return true;
}

void MemoryBackend::DestroyNativeWindow(WindowHandle window)
{
    auto it = m_windows.find(window);
    if (it != m_windows.end())
        it->second.destroyed = true;
}

void MemoryBackend::SetNativeStyle(WindowHandle window, std::uint32_t style)
{
    auto it = m_windows.find(window);
    if (it == m_windows.end())
        return;
    it->second.style = style;
    it->second.styleChanges.push_back(style);
}

void MemoryBackend::SetNativeRect(WindowHandle window, const Rect& client)
{
    auto it = m_windows.find(window);
    if (it != m_windows.end())
        it->second.client = client;
}

std::unique_ptr<IRenderSystem> MemoryBackend::CreateRenderSystem(WindowHandle window)
{
    return CreateRecordingRenderSystem(m_render, window);
}

void MemoryBackend::PollInput(IInputSink& sink)
{
    while (!m_input.empty()) {
        // Copied and removed before the sink is called, so a sink that queues more input cannot
        // disturb this entry; the loop delivers that input in the same poll.
        const Input input = m_input.front();
        m_input.pop_front();
        if (input.message == WM_IME_COMPOSITION)
            sink.PushComposition(input.window, input.lParam, input.result, input.composition);
        else
            sink.PushInput(input.window, input.message, input.wParam, input.lParam);
    }
}

// A timeout of 0 still moves the clock by 1 ms, so a loop that waits for a later time gets there.
void MemoryBackend::WaitInput(std::uint32_t timeoutMs)
{
    // Nothing arrives on its own here: waiting means letting the clock run.
    Advance(timeoutMs == 0 ? 1 : timeoutMs);
}

std::string MemoryBackend::ModulePath()
{
    return m_modulePath.empty() ? NativeModulePath() : m_modulePath;
}

void MemoryBackend::ShowMessageBox(const char* text, const char* caption, BoxKind kind)
{
    m_boxes.push_back(Box{text, caption, kind});
}

} // namespace Platform
