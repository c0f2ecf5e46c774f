#pragma once
// The drawing back end of the controls: each turns its control into one panel doll of the stage
// and keeps it up to date by posting panel messages (create, update when something changed, text,
// image list, destroy). Texts are drawn as plain lines.

#include <cstdint>
#include <string>

#include "module/ui/draw.h"

namespace Framework::UIHandler::Draw {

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
    // Posts the panel's text lines: one line at (x, y) with the title's font and colour; with the
    // multiline flag and a text, one line per backslash-separated part at y + i * line height
    // ("[:BS:]" in a part stands for a backslash; empty parts are skipped), followed by the
    // panel's image list, which plain lines leave empty.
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

        bool operator==(const SentText&) const = default;
    };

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

} // namespace Framework::UIHandler::Draw
