#pragma once
// The window handlers over the real window builder and controls: layouts written by the tests into
// an in-memory script shelf, recording back ends, a recording kernel for what is posted, an 800 x
// 600 option record, the modal feature's reference and UI handler, and recording makers that the
// factory uses for the owner windows a test needs.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixed_options.h"
#include "module/gamehandler/modal.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/construct.h"
#include "module/ui/window.h"
#include "module/uihandler/handler/wndhandler.h"
#include "module/uihandler/handlers.h"
#include "platform/debug.h"
#include "recording_kernel.h"
#include "texture_shelf.h"
#include "ui_controls.h"
#include "ui_text.h"

namespace WindowHandlers {

// A window handler of any id on the plain 201 x 101 layout "wnd.txt": writes "ID message TYPE"
// for every message, "ID create" for every Create after its construction and "ID result OWNER
// SUBCODE RESULT TEXT" for every box result into the log,
// and takes the messages whose type is in `takes`. `onMessage`, when set, runs before it answers.
class RecordingWnd final : public Framework::UIHandler::Handler::Base {
public:
    RecordingWnd(std::int32_t id, std::vector<std::string>& log, std::vector<std::uint32_t> takes = {})
        : Base(static_cast<std::uint32_t>(id), "wnd.txt"), m_Log(log), m_Takes(std::move(takes))
    {
    }
    bool OnMessage(Framework::System::IMessage* message) override
    {
        m_Log.push_back(Util::Format("%d message %08X", GetID(), message->GetType()));
        if (onMessage)
            onMessage();
        for (std::uint32_t type : m_Takes)
            if (type == message->GetType())
                return true;
        return false;
    }
    void Create() override { m_Log.push_back(std::to_string(GetID()) + " create"); }
    bool OnModalResult(std::int32_t owner, std::uint8_t subCode, std::int32_t result, const std::string& text) override
    {
        m_Log.push_back(std::to_string(GetID()) + " result " + std::to_string(owner) + " " + std::to_string(subCode) + " " +
                        std::to_string(result) + " " + text);
        return owner == GetID();
    }

    std::function<void()> onMessage;

private:
    std::vector<std::string>& m_Log;
    std::vector<std::uint32_t> m_Takes;
};

class WindowHandlersTest : public testing::Test {
protected:
    WindowHandlersTest()
    {
        Platform::SetDebugTrapHook([this](const char* text) { traps.emplace_back(text); });
        kernel.SetTextMeasurer(&measurer);
        options.record.width = 800;
        options.record.height = 600;
        shelf.PutScript("wnd.txt", {"<window> name w rect 0 0 201 101 </window>", "<panel> id bg rect 0 0 201 101 </panel>"});
        Framework::UIHandler::CreateHandlers();
    }
    ~WindowHandlersTest() override
    {
        Framework::UIHandler::DestroyHandlers();
        Platform::SetDebugTrapHook(nullptr);
    }

    static Framework::UI::IUIHandler::IFactory& Factory() { return *Framework::UI::IUIHandler::IFactory::ms_pInstance; }
    static Framework::UI::IUIHandler::IReference& Registry() { return *Framework::UI::IUIHandler::IReference::ms_pInstance; }
    static Framework::UIHandler::IWndManager& Windows() { return *Framework::UIHandler::IWndManager::ms_pInstance; }

    // Makes the factory build recording windows for the ids.
    void Record(std::initializer_list<std::int32_t> ids, std::vector<std::uint32_t> takes = {})
    {
        for (std::int32_t id : ids)
            Factory().SetMaker(id, [this, id, takes] { return new RecordingWnd(id, log, takes); });
    }
    RecordingWnd* Open(std::int32_t id) { return dynamic_cast<RecordingWnd*>(Registry().Find(id)); }

    // The window's left and top.
    static std::pair<std::int32_t, std::int32_t> At(Framework::UI::IUIHandler* handler)
    {
        std::int32_t x = -1;
        std::int32_t y = -1;
        if (handler != nullptr && handler->GetWindow() != nullptr)
            handler->GetWindow()->GetPosition(x, y);
        return {x, y};
    }

    // Hands the message to the window manager and deletes it.
    bool Offer(Framework::System::IMessage* message)
    {
        std::unique_ptr<Framework::System::IMessage> owned(message);
        return Windows().OnMessage(message);
    }
    // Hands every posted message to the window manager, oldest first, until none is left; the
    // messages are kept in `delivered`.
    void Deliver()
    {
        while (!kernel.posted.empty()) {
            delivered.push_back(std::move(kernel.posted.front()));
            kernel.posted.erase(kernel.posted.begin());
            Windows().OnMessage(delivered.back().get());
        }
    }
    template <typename Message>
    std::vector<const Message*> DeliveredOf() const
    {
        std::vector<const Message*> found;
        for (const auto& message : delivered)
            if (message->GetType() == Message::kType)
                found.push_back(static_cast<const Message*>(message.get()));
        return found;
    }

    std::vector<std::string> traps;
    std::vector<std::string> log;
    Framework::System::Message::Allocator pool;
    std::vector<std::unique_ptr<Framework::System::IMessage>> delivered;
    RecordingKernel kernel;
    UIDoubles::ByteMeasurer measurer;
    UIDoubles::Log drawn;
    UIDoubles::RecordingDrawFactory draws{drawn};
    Framework::UI::Construct::Provider construct;
    TextureShelf shelf;
    FixedOptions options;
    Framework::GameHandler::Modal::Reference modals;
    Framework::GameHandler::Modal::UIHandler modalUI;
};

} // namespace WindowHandlers
