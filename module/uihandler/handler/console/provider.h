#pragma once
// The developer console as window 54 of the window factory: the console window of the model
// center's system models (its command line, history, word completion, output pane and Ctrl with
// the grave-accent key), opened and closed like the other windows.

#include <cstdint>
#include <memory>
#include <string>

#include "module/ui/uihandler.h"

namespace Framework::Model::System {
class ConsoleWindow;
}

namespace Framework::UIHandler::Handler::Console {

class Provider final : public Framework::UI::IUIHandler {
public:
    static constexpr std::int32_t kId = 54;

    // Builds the console window ("UI/Console/UI_Main.txt") with its focus receiver and shortcut.
    Provider();
    // Deletes the console window, its shortcut and its history.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    std::int32_t GetID() const override { return kId; }
    Framework::UI::IWindow* GetWindow() const override;
    // On each tick the output pane shows the console display's last lines; never takes a message.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Enter in "edit_command" runs the line (the console window's own handling).
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override;

    Framework::Model::System::ConsoleWindow& GetConsole() const { return *m_pConsole; }

private:
    std::unique_ptr<Framework::Model::System::ConsoleWindow> m_pConsole;
};

} // namespace Framework::UIHandler::Handler::Console
