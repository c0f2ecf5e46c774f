#pragma once
// The window manager: opens and closes the window handlers on the game handlers' show and hide
// messages, remembers where each window stood when it was closed, runs the message box and the
// modal feature's boxes, and hands every other message to the open windows.

#include <array>
#include <cstdint>
#include <vector>

#include "module/uihandler/handlers.h"

namespace Framework::GameHandler::Message::MsgBox {
class ShowUI;
class HideUI;
}

namespace Framework::UIHandler::Handler {

class WndManager final : public IWndManager {
public:
    // A remembered position: the window's left-top corner.
    struct Point {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool operator==(const Point&) const = default;
    };

    // Every position (0, 0), then ResetPositions; registers the instance.
    WndManager();
    ~WndManager() override;
    WndManager(const WndManager&) = delete;
    WndManager& operator=(const WndManager&) = delete;

    std::uint32_t GetGeneration() const override { return m_dwGeneration; }
    void ResetPositions() override;
    bool OnMessage(Framework::System::IMessage* message) override;

    // The remembered position of the window id; (0, 0) outside 0..54.
    Point GetSaved(std::int32_t windowId) const;

    // A screen rectangle: left, top, right, bottom, the right and bottom edges outside.
    struct Area {
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t right = 0;
        std::int32_t bottom = 0;
    };
    // Where a window of the size wanted at the corner goes: the corner when the window there
    // shares no pixels with the taken areas; else the place on the screen nearest to the corner
    // (on a grid of 4 pixels from the screen's left top) where it shares none; else the corner.
    static Point ClearPlace(const Area& screen, Point wanted, std::int32_t width, std::int32_t height, const std::vector<Area>& taken);

private:
    // Opens the box of the message (or keeps the open one), remembers the screen centre as the
    // box's place and gives "edit_text" the focus; answers the box's handler.
    Framework::UI::IUIHandler* ShowMsgBox(const Framework::GameHandler::Message::MsgBox::ShowUI& message);
    // Gives the closed box's answer to the modal feature or, else, to its owner window.
    void OnMsgBoxHidden(const Framework::GameHandler::Message::MsgBox::HideUI& message);
    // True when the answer belongs to the modal feature's own boxes (and was given to it).
    bool RouteToModal(const Framework::GameHandler::Message::MsgBox::HideUI& message);
    // Posts the box of the pending modal question, and its hide.
    void ShowModal();
    void HideModal();
    // Stores the open window's position into each listed id (-1 ends the list); nothing when it
    // is not open.
    void Save(std::int32_t windowId, const std::array<std::int8_t, 3>& into);

    std::uint32_t m_dwGeneration;
    std::array<Point, kLastWindowId + 1> m_Positions{};
};

} // namespace Framework::UIHandler::Handler
