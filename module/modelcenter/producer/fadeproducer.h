#pragma once
// The fade producer: a full-screen black paper whose transparency a fade script drives ("fade_in"
// or "fade_out" lines with the start alpha, the target alpha, the speed in alpha units per second
// and an unused value). The scenes and the start-up logo make one, run a fade script and step it
// each tick until it reports the end of the fade. The stage's papers are not built yet: the
// producer keeps the paper's alpha for whoever reads it.

#include <cstdint>
#include <string>
#include <vector>

class CFadeProducer {
public:
    // The fade direction: none yet, fading in (the paper clears), fading out (the paper darkens).
    enum FadeMode : std::uint32_t { kNone = 0, kFadeIn = 1, kFadeOut = 2 };

    // An opaque black paper of the size on the layer (1: above the interface).
    CFadeProducer(std::uint32_t width, std::uint32_t height, std::uint32_t layer);

    // Reads the fade script of the resource name ("Producer\SceneFadeIn.txt") and runs its lines.
    // Answers whether the script set a fade; a missing script is reported and changes nothing.
    bool RunScript(const std::string& name);
    // Runs the lines of a fade script: every "fade_in" or "fade_out" line with its four numbers
    // sets the fade, so the last such line counts (its alphas brought into 0 to 255); other lines,
    // fade lines with fewer numbers and those whose speed could never reach the target (not above
    // 0) are ignored, the last two reported. Answers the number of fade lines taken.
    std::uint32_t RunLines(const std::vector<std::string>& lines);
    // Moves the alpha toward the target by speed x elapsed / 1000, keeping the fraction of a step
    // for the next call, and never past the target; answers 0 while moving, and the mode once the
    // target is reached and on every later call.
    std::uint32_t Update(std::uint32_t elapsed);

    // The alpha, 0 to 255, rounded to the nearest whole value.
    std::int32_t GetAlpha() const;
    std::uint32_t GetMode() const { return m_dwMode; }
    std::uint32_t GetLayer() const { return m_dwLayer; }
    std::uint32_t GetWidth() const { return m_dwWidth; }
    std::uint32_t GetHeight() const { return m_dwHeight; }
    // The fade line's fourth number, kept and not used.
    std::int32_t GetExtra() const { return m_nExtra; }

private:
    std::uint32_t m_dwWidth;
    std::uint32_t m_dwHeight;
    std::uint32_t m_dwLayer;
    bool m_bActive = false;
    double m_fAlpha = 255.0;
    std::int32_t m_nTarget = 255;
    std::int32_t m_nSpeed = 0;
    std::int32_t m_nExtra = 0;
    std::uint32_t m_dwMode = kNone;
};
