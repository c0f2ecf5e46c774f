#pragma once
// What the player reads on the screen: the lines of text each frame drew onto the back buffer,
// where they stand and how wide the font measures them. The reading render system stands in front
// of the program's own (which draws as before) and hands out a device, and fonts of that device,
// that record every text drawn; Present ends a frame, and the lines of the last frame presented
// are what the screen shows until the next.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render.h"

namespace EndToEnd {

// One line of text as a frame showed it.
struct ShownText {
    std::string text;
    // Where its glyphs stand: from the drawn rectangle's left and the line's top, as wide and high
    // as the font measures the line, cut by the drawn rectangle (unless unclipped) and the target.
    Platform::Rect rect;
    // The line's extent as the font measures it; wider or higher than rect when the line is cut.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t color = 0;  // 0xAARRGGBB

    // Whether part of the line falls outside what the screen shows of it.
    bool Cut() const { return rect.right - rect.left < width || rect.bottom - rect.top < height; }
    // The middle of what shows of it.
    std::int32_t MiddleX() const { return (rect.left + rect.right) / 2; }
    std::int32_t MiddleY() const { return (rect.top + rect.bottom) / 2; }
};

class ScreenText {
public:
    // How a caption is read on the screen: a whole line, or the start of one.
    enum class Match { kLine, kLineStart };

    // The lines of the last frame presented, in the order drawn.
    const std::vector<ShownText>& Lines() const { return m_Shown; }
    // The lines of the last frame that read the text (as a whole line or as its start).
    std::vector<ShownText> Find(const std::string& text, Match match = Match::kLine) const;
    // The one line that reads the text; null when none does, or more than one (the player could
    // not tell which is meant).
    const ShownText* Where(const std::string& text, Match match = Match::kLine) const;
    // Whether a line reads the text.
    bool Shows(const std::string& text, Match match = Match::kLine) const { return !Find(text, match).empty(); }
    // The frames presented so far.
    std::uint64_t Frames() const { return m_nFrames; }
    // The lines of the last frame as one text, each "text @ left,top-right,bottom", one a line.
    std::string Describe() const;
    // What a person could not read whole in the last frame: each line cut ("<text>" cut) and each
    // two lines drawn over each other ("<a>" over "<b>"); a shadow, the same text a pixel or two
    // off, is no second line.
    std::vector<std::string> Unreadable() const;

    // What the reading device and fonts tell: a line drawn onto the back buffer (lines wholly cut
    // away, empty or without alpha are not shown), and the end of a frame at Present.
    void Drawn(ShownText line);
    void Presented();
    // Calls the listener at every Present once the frame is the one shown (its lines, counted in
    // Frames): what it reads of the program then is what that frame showed. Null: none.
    void OnPresented(std::function<void()> listener) { m_Presented = std::move(listener); }

private:
    std::vector<ShownText> m_Drawing;  // the lines of the frame being drawn
    std::vector<ShownText> m_Shown;    // those of the last frame presented
    std::uint64_t m_nFrames = 0;
    std::function<void()> m_Presented;
};

// The render system in front of inner (owned) whose devices and fonts report what they draw to the
// screen.
std::unique_ptr<Platform::IRenderSystem> MakeReadingRenderSystem(std::unique_ptr<Platform::IRenderSystem> inner,
                                                                 std::shared_ptr<ScreenText> screen);

} // namespace EndToEnd
