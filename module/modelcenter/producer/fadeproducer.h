#pragma once
// The fade producer: a full-screen black paper whose transparency a fade script drives ("fade_in"
// or "fade_out" lines with the start alpha, the target alpha, the speed in alpha units per second
// and an unused value). The scenes and the start-up logo make one, run a fade script and step it
// each tick until it reports the end of the fade.

#include <cstdint>
#include <string>
#include <vector>

class CFadeProducer {
public:
    // The fade direction: none yet, fading in (the paper clears), fading out (the paper darkens).
    enum FadeMode : std::uint32_t { kNone = 0, kFadeIn = 1, kFadeOut = 2 };
    // The paper's layer for kind 1 (above the interface) and for the other kinds.
    static constexpr std::int32_t kTopLayer = 0x5fff0064;
    static constexpr std::int32_t kSceneLayer = 0x2fffff9c;

    // Takes a paper id (ID factory, kind 0) and posts the paper at (0, 0) of the screen size on the
    // kind's layer, then its colour: the screen starts opaque black.
    CFadeProducer(std::uint32_t width, std::uint32_t height, std::uint32_t kind);
    // Posts the paper's destruction and gives its id back.
    ~CFadeProducer();
    CFadeProducer(const CFadeProducer&) = delete;
    CFadeProducer& operator=(const CFadeProducer&) = delete;

    // Reads the fade script of the resource name ("Producer\SceneFadeIn.txt") and runs its lines.
    // Answers whether the script set a fade; a missing script is reported to the trace and changes
    // nothing, a script without a usable fade line is told as a damaged file and changes nothing.
    bool RunScript(const std::string& name);
    // Runs the fade script of the name (RunScript) for a fade the way of the mode. When the script
    // sets no fade the fade ends at once as one of the mode ends: the paper clear after a fade in,
    // opaque after a fade out, and Update answers the mode; so nobody waits for a fade that never
    // comes.
    void RunScript(const std::string& name, FadeMode mode);
    // Runs the lines of a fade script: every "fade_in" or "fade_out" line with its four numbers
    // sets the fade and posts the paper's colour, so the last such line counts (its alphas brought
    // into 0 to 255); other lines, fade lines with fewer numbers and those whose speed could never
    // reach the target (not above 0) are ignored, the last two reported. Answers the number of
    // fade lines taken.
    std::uint32_t RunLines(const std::vector<std::string>& lines);
    // While a fade runs, moves the alpha toward the target by speed x elapsed / 1000 truncated to
    // whole units, never past the target, and posts the paper's colour; answers 0 while moving,
    // and the mode once the target is reached and on every later call.
    std::uint32_t Update(std::uint32_t elapsed);

    std::int32_t GetAlpha() const { return m_nAlpha; }
    std::uint32_t GetMode() const { return m_dwMode; }
    std::uint32_t GetPaper() const { return m_dwPaper; }
    // The fade line's fourth number, kept and not used.
    std::int32_t GetExtra() const { return m_nExtra; }

private:
    // Posts the paper's colour: black with the alpha.
    void PostColor() const;

    std::uint32_t m_dwPaper = 0;
    bool m_bActive = false;
    std::int32_t m_nAlpha = 255;
    std::int32_t m_nTarget = 255;
    std::int32_t m_nSpeed = 0;
    std::int32_t m_nExtra = 0;
    std::vector<std::string> m_Args;
    std::uint32_t m_dwMode = kNone;
};
