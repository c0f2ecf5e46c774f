#pragma once
// The loading window (id 25) with its progress bar and map picture, and the map title (id 31)
// that fades in and out over the loading screen. The connection model's commands own the loading
// window and call it directly; the loading window makes the map title through the factory, which
// keeps it registered while the loading window lives.

#include <array>
#include <cstdint>

#include "module/uihandler/handler/wndhandler.h"

namespace Framework::UIHandler::Handler::Loading {

class LoadingWnd final : public Base {
public:
    static constexpr std::int32_t kId = 25;

    // Builds "UI/Game2/ui_loadwnd.txt", then makes the map title window (31) through the factory.
    LoadingWnd();
    // Destroys window 31 through the factory, then its own window.
    ~LoadingWnd() override;

    // Sets the visibility; hiding it after a map picture was set hides "pan_barend" and shows the
    // map title (made when absent).
    void Show(bool show) override;
    // Takes no message.
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    // The number of loading steps.
    void SetTotal(std::uint32_t total) { m_dwTotal = total; }
    // Nothing while the total is 0; otherwise the bar of "pro_loading" at done / total per cent,
    // and "pan_barend" shown when done equals the total.
    void SetProgress(std::uint32_t done);
    // Nothing without "pan_map" and its panel; otherwise the panel's image index becomes the map
    // index, the map title (made when absent) gets the title of that index and the map picture
    // counts as set.
    void SetMapImage(std::uint16_t mapIndex);

    std::uint32_t GetTotal() const { return m_dwTotal; }
    // The last per cent given to the bar.
    float GetPercent() const { return m_fPercent; }
    bool IsMapImageSet() const { return m_bMapImage; }

private:
    std::uint32_t m_dwTotal = 0;
    float m_fPercent = 0;
    bool m_bMapImage = false;
};

class MapTitleWnd final : public Base {
public:
    static constexpr std::int32_t kId = 31;
    // The phases' milliseconds: 0 never ends, 1 fade in, 2 hold, 3 fade out.
    static constexpr std::array<std::uint32_t, 4> kPhaseDurations = {0xFFFFFFFFu, 3000, 5000, 8000};

    // Phase 0; builds "UI/Game2/ui_maptitlewnd.txt".
    MapTitleWnd() : Base(kId, "UI/Game2/ui_maptitlewnd.txt") {}
    // The panel of "pan_maptitle" shows the image index; the panel is sized to the image table's
    // rectangle of (its image id, the index) and placed at the window's top, centred.
    void SetTitle(std::uint16_t index);
    // Sets the visibility and the flag and starts phase 1; the elapsed time is kept.
    void Show(bool show) override;
    // While shown, a tick advances the fade: the panel's colour is the phase's alpha in its top
    // byte; after phase 3 the window hides itself. Takes nothing.
    bool OnMessage(Framework::System::IMessage* message) override;

    std::int32_t GetPhase() const { return m_nPhase; }
    std::uint32_t GetElapsed() const { return m_dwElapsed; }

private:
    void Advance(std::uint32_t elapsed);

    std::int32_t m_nPhase = 0;
    std::uint32_t m_dwElapsed = 0;
};

} // namespace Framework::UIHandler::Handler::Loading
