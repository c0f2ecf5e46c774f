#pragma once
// The drawing back end of the controls: each turns its control into one panel doll of the stage
// and keeps it up to date by posting panel messages (create, update when something changed, text,
// image list, destroy). It also reads the text markup of the interface's titles.
//
// The markup of a multi-line title: "\" ends a line ("[:BS:]" stands for a backslash that does
// not); within a line a tag is the text between a '<' and the next '>' that starts with one of the
// names font, color, space, set, center, img or is exactly /font or /color; everything else,
// unknown tags and unmatched brackets included, is shown as text. In a line that holds a tag
// "[:GT:]" shows "<" and "[:LT:]" shows ">"; a line without tags is shown as written.
//   <font=N>        the font N (one digit); </font> returns to the title's font
//   <color=RRGGBB>  the colour, keeping the title's alpha; </color> returns to the title's colour
//   <space=N>       moves the pen N pixels right;  <set=N> puts the pen at N
//   <center>        centres each later run of the line by itself within the control's width
//   <img screen=NAME index=N width=W height=H>  an image of the image table at the pen; the pen
//                   moves W + 2 pixels; words without "=" and other keys are ignored

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "module/ui/draw.h"

namespace Framework::DollStage::Message::Panel {
class AddImg;
class Text;
}

namespace Framework::UIHandler::Draw {

// The colour tags the chat window puts before a line, one per chat line kind 0 to 10.
inline constexpr std::array<std::string_view, 11> ChatColorTags = {
    "<color=FFFFFF>", "<color=6495ED>", "<color=29EFE8>", "<color=06D964>",
    "<color=EDB972>", "<color=fab600>", "<color=FCE750>", "<color=FF6060>",
    "<color=00FF00>", "<color=DE6A0C>", "<color=1CDB9D>",
};

class Provider final : public Framework::UI::IDraw {
public:
    Provider() = default;
    // Destroys the panel when one exists.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    bool Init(const Framework::UI::DrawOptions& options) override;
    Framework::UI::DrawOptions GetInit() const override { return m_Options; }
    bool Close() override;
    bool OnMessage(Framework::System::IMessage* message) override;
    // Posts the panel's text runs, nothing when x, y, text, font and colour equal the last ones.
    // Without the multiline flag, or with an empty text, the text is one run at (x, y) with the
    // title's font and colour, as written. Otherwise line i of the markup (above) is drawn from
    // (x, y + i * line height); empty lines give no run; then the line's images follow as the
    // panel's image list (posted also when empty).
    void SetText(const Framework::UI::TitleInfo& title) override;
    bool CreatePanel(std::uint32_t compositeId) override;
    bool Update(const Framework::UI::DrawState& state) override;
    void ReleaseImage(const Framework::UI::ImageInfo& image) override;
    bool DestroyPanel() override;

private:
    // The parts of a title that a new text is compared with.
    struct SentText {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::string text;
        std::int32_t font = 0;
        std::uint32_t color = 0;
    };

    // Reads one line of markup (backslash escapes already undone) with the pen at (x, y), adding
    // its runs to text and its images to images; false, adding nothing, when the line holds no tag.
    bool ParseLine(std::string_view line, std::int32_t x, std::int32_t y, const Framework::UI::TitleInfo& title,
                   Framework::DollStage::Message::Panel::Text& text,
                   Framework::DollStage::Message::Panel::AddImg& images) const;

    bool m_bInitialised = false;
    Framework::UI::DrawOptions m_Options{};
    bool m_bPanel = false;
    std::uint32_t m_dwPanelId = 0;
    Framework::UI::DrawState m_LastState;
    SentText m_LastText;
};

// Makes the drawing back ends; registers its instance while it lives.
class Factory final : public Framework::UI::IDraw::IFactory {
public:
    Factory() { Register(this); }
    ~Factory() override { Unregister(); }
    Factory(const Factory&) = delete;
    Factory& operator=(const Factory&) = delete;

    Framework::UI::IDraw* Create() override { return new Provider(); }
    bool Destroy(Framework::UI::IDraw* draw) override
    {
        delete draw;
        return true;
    }
};

// The text with the escapes of '<' and '>' ("[:GT:]", "[:LT:]") undone, as the marked-up text runs
// show it.
std::string UnescapeBrackets(std::string_view text);

} // namespace Framework::UIHandler::Draw
