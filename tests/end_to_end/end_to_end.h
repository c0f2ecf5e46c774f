#pragma once
// What the end-to-end tests share: the look at the screenshots, the GL driver's lifetime, and the
// fixture that plays the program through its input, one step after another.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "module/ui/control.h"
#include "module/ui/uihandler.h"
#include "platform_fixture.h"
#include "screen_text.h"

namespace EndToEnd {

class PlayerBackend;

// The installed root the fixture laid out (TALMIRE_ROOT), ending in '/', when it holds the program
// of the name (under the root); empty otherwise.
std::string InstalledRoot(const std::string& program);
// Why a test cannot run without that root: what TALMIRE_ROOT names, and how to run the test.
std::string NoRootMessage(const std::string& program);

// A copy of the installed root for this process, in a folder of its own beside it named after
// the tag and the process, so that what a test writes there changes nothing another test reads.
// The programs are linked, not copied: a test only names bin/talmire as the module path. Empty
// (and a test failure) when it cannot be made; RemoveRootCopy takes it away.
std::string CopyOfRoot(const std::string& installed, const std::string& tag);
void RemoveRootCopy(const std::string& copy);

// The file's bytes as they stand; empty when it cannot be read.
std::string FileText(const std::string& path);
// Overwrites the bytes [from, to) of the file, which holds them, with noise: the same bytes for
// the same range on every run. False when the file cannot be written there.
bool OverwriteWithNoise(const std::string& path, std::uint64_t from, std::uint64_t to);

// The JPEG files of the folder, in the order of their names (the capture's time); none when the
// folder does not exist.
std::vector<std::string> Screenshots(const std::string& folder);

// A picture as the program's decoder reads it: its texels (0xAARRGGBB) row by row. Empty when the
// file is no image the decoder reads.
struct Picture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> texels;
};
Picture ReadPicture(const std::string& path);
// A box of a picture's texels, its corners inside (clipped to the picture).
struct Area {
    std::int32_t left, top, right, bottom;
};
// How far two pictures of one size lie apart in the area: the mean of the absolute differences of
// their red, green and blue values (0 to 255); 255 when their sizes differ or the area is empty.
double Difference(const Picture& a, const Picture& b, const Area& area);

// Waits at most the seconds for a process outside the test (a child program) to bring the
// condition about, looking every 10 ms; answers the condition as it stands at the end.
bool Within(int seconds, const std::function<bool()>& done);
// The share of the area's texels (0 to 1) whose brightest channel reaches at least the value.
double LitShare(const Picture& picture, const Area& area, std::uint8_t value);
// How many of the area's texels lie within the tolerance of the colour (0xRRGGBB) in each of their
// red, green and blue values.
std::size_t ColourCount(const Picture& picture, const Area& area, std::uint32_t colour, std::uint8_t tolerance);
// How far the area's brightest texel stands above its darkest, each by its brightest channel (0
// to 255): a line of text over its background spans much of the range, a faded one little.
std::uint32_t BrightnessSpread(const Picture& picture, const Area& area);
// The share of the area's texels (0 to 1) that are grey or white: every channel reaches the value
// and no two lie further apart than the spread.
double GreyShare(const Picture& picture, const Area& area, std::uint8_t value, std::uint8_t spread);

// The colours of a picture: how many distinct ones, and the share of the pixels the most common
// one covers (0 to 1). All zero when the file is no image the program's decoder reads.
struct Colours {
    std::size_t distinct = 0;
    double mostCommonShare = 0;
};
Colours CountColours(const std::string& path);
// A picture, not one flat colour (nor the black of a scene that is still fading in): at least
// kPictureColours colours, none covering kFlatShare of it.
inline constexpr std::size_t kPictureColours = 64;
inline constexpr double kFlatShare = 0.9;
bool IsPicture(const Colours& colours);

// The program's terminal for a play: from construction on, the trace switch (Platform::
// kTraceVariable) is set to the value, or unset for null, and standard error is captured; at
// destruction the capture ends and the switch is as it was again. One at a time.
class TerminalCapture {
public:
    explicit TerminalCapture(const char* traceSwitch);
    ~TerminalCapture();
    TerminalCapture(const TerminalCapture&) = delete;
    TerminalCapture& operator=(const TerminalCapture&) = delete;

    // The lines standard error showed since construction, without their line ends; ends the
    // capture.
    std::vector<std::string> Lines();

private:
    bool m_bCapturing = true;
    bool m_bHadSwitch = false;
    std::string m_strSwitch;
};

// Keeps the OpenGL driver's libraries that are loaded now in memory until the process ends, so
// that the leak check can still name them once SDL has let them go (their own allocations are
// not the program's; the test's leak suppressions name them).
void KeepGlDriverLoaded();

// The program's main loop (RunApplication) on the SDL back end with the test as the player. At
// every input poll the servers step (Serve), then the current step acts once the program is there
// and the input of the last step has been handed on. A step that waits too long ends the play and
// the program, and the failure names the step, the scene and what the screen showed. The GL
// driver is kept loaded from the first poll on (see KeepGlDriverLoaded), so that a play may run the
// program more than once in a process.
class PlayerTest : public PlatformTest {
protected:
    // How long a step may wait for the program to get there: kStepFrames frames presented, but
    // never less than kStepTime (a light scene presents hundreds of frames a second, and the
    // program's own timers count time).
    static constexpr std::uint64_t kStepFrames = 600;
    static constexpr std::chrono::seconds kStepTime{20};

    // Installs the SDL back end behind the player, who reports the root's bin/talmire as the
    // module path, and SDL's audio back end. A back end that does not start is a test failure.
    void InstallPlayer(const std::string& root);
    // Takes the audio back end away and keeps the GL driver loaded for the leak check.
    void TearDown() override;
    // What the servers do at every input poll; nothing here.
    virtual void Serve() {}

    // Queues a step: what it waits for (ready), then what the player does (act, may be empty).
    void Then(std::string what, std::function<bool()> ready, std::function<void()> act = {});
    // Queues the last step, which waits for nothing but the program's end, and runs the program
    // through the steps: it ends with status 0 by itself once the steps before are done. A play
    // that stops at a step fails with the lines logged (read after the play). The retakes of each
    // capture are recorded as the test's properties.
    void PlayToTheEnd(const std::vector<std::string>& logged = {});
    // The composite of the named control of the window (none for no window), when it shows.
    static const Framework::UI::IControl::IComposite* ShownIn(const Framework::UI::IUIHandler* window, const std::string& name);
    // The same in the open window of the registry.
    static const Framework::UI::IControl::IComposite* Shown(std::int32_t windowId, const std::string& name);
    // Queues a click in the middle of the control's visible part.
    void ClickOn(const Framework::UI::IControl::IComposite* composite);
    // What the screen shows: the texts of the last frame the program presented.
    const ScreenText& Screen() const;
    // Queues a click in the middle of the text as the screen shows it.
    void ClickOn(const ShownText* text);
    // Queues a click in the field under the label: a line's height below the label's text, in
    // the middle of its width (a field stands directly under its label, their left edges equal).
    void ClickBelow(const ShownText* label);
    // Queues the step that waits until the one line of the caption shows (ready, when given, must
    // hold too), then clicks in its middle.
    void ThenClick(const std::string& caption, ScreenText::Match match = ScreenText::Match::kLine,
                   std::function<bool()> ready = {});
    // Queues the step that takes a screenshot through the console's "rc_capture" of a frame that
    // shows what the capture is of; what it shows goes to captures. The screenshot is asked for
    // once ready holds (asked at the polls, where it may act to bring the state about again); shows
    // is asked as each frame is presented, and a screenshot counts only when shows held on the
    // frame it was taken of and that frame is a picture (a scene that is still fading in shows
    // black). Else it is taken away, counted in retakes, and asked for again, a few frames later at
    // the earliest, once ready holds again: a state that the program ends by itself (a cool time,
    // a tool-tip, a walk) is pictured only on a frame that still showed it.
    void ThenCapture(const std::string& as, std::function<bool()> ready, std::function<bool()> shows = {});
    // The same for a screen that the program takes away for good by itself (the start menu, which
    // the logo leads on from): shown must hold on the frame taken, and once it no longer holds at
    // a poll, no picture is kept and the step is done.
    void ThenCaptureWhileShown(const std::string& as, std::function<bool()> ready, std::function<bool()> shown);
    // Whether the connection model stands in the scene of the name.
    static bool InScene(const std::string& name);
    // Keeps the console's lines for CapturedLines (the console goes with the program: a step before
    // its end keeps them).
    void KeepConsoleLines();

    // What the fixture captured (debug output, diagnostics, boxes, failed checks), the console's
    // lines kept, then the more.
    std::vector<std::string> CapturedLines(const std::vector<std::vector<std::string>>& more = {}) const;
    // No line tells of a broken file or a failed check (a file "is damaged: ", the debug output's
    // "File: " report, or the shipped program's "Failed check: "), no file is missing, no check failed, and the text table
    // had every text the program asked it for. Each of the expected texts shows in the lines
    // exactly as often as it is listed, and no more of a line than the rest of it is checked there.
    void ExpectNoReports(const std::vector<std::string>& lines, const std::vector<std::string>& expected = {}) const;
    // One JPEG per capture under the root's screenshot folder, each a picture; each is kept as
    // "<capture>.jpg" in the folder TALMIRE_SCREENSHOTS names, when it names one.
    void ExpectPicturesKept(const std::string& root);
    // The screenshots under the root's screenshot folder by the name of their capture, each read
    // (a failure when their count is not the captures' or one cannot be read).
    std::map<std::string, Picture> CapturedPictures(const std::string& root) const;

    std::vector<std::string> captures;  // what each capture shows, in order
    std::map<std::string, int> retakes;  // the screenshots of each capture taken away again
    PlayerBackend* m_pPlayer = nullptr;

private:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    void Poll();

    // A screenshot being taken, and what the frames presented meanwhile showed.
    struct Shot {
        std::function<bool()> shows;  // what its frame must show; empty: anything
        bool asked = false;           // "rc_capture" ran, and its file is not yet seen
        bool written = false;         // its file is seen and not yet judged
        bool showed = false;          // whether shows held on the frame it was taken of
        std::string file;             // the file written
        std::uint64_t lastFrame = 0;  // the last frame presented, and whether shows held on it
        bool lastShowed = false;
        std::uint64_t askedAt = 0;    // the frame presented last when it was asked for
        bool everAsked = false;
    };
    // ThenCapture's step; forGood: given up once shows no longer holds at a poll.
    void ThenPicture(const std::string& as, std::function<bool()> ready, std::function<bool()> shows, bool forGood);
    // At every frame presented: a screenshot asked for and now written is of the frame before
    // (the program writes it as it handles the console's word, between two frames); shows is
    // asked of the new frame, until a screenshot is written.
    void Presented();

    // Frames between one screenshot and the next of the same.
    static constexpr std::uint64_t kRetakeFrames = 5;
    // Runs the console's "rc_capture".
    void Capture();

    std::vector<Step> m_Steps;
    std::size_t m_nStep = 0;  // the step the play waits at
    std::chrono::steady_clock::time_point m_StepStart{};
    std::uint64_t m_nStepFrame = 0;  // the frame the step began at
    std::string m_strStuck;  // the step the play stopped at; empty when it went through
    std::vector<std::string> m_ConsoleLines;
    std::string m_strScreenshots;    // where the program keeps its screenshots
    std::shared_ptr<Shot> m_pShot;   // the screenshot of the capture step the play waits at
};

} // namespace EndToEnd
