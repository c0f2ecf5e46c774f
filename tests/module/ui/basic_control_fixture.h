#pragma once
// Windows of the real controls built from layout lines, with back ends that keep what each panel
// was last told, a 7-pixel-per-byte text measurer, a recording effect-event table for the click
// sound and a window handler that writes every event it is offered into a list.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "effect_recorders.h"
#include "module/controller/message/timemsg.h"
#include "module/dollstage/message/mousemsg.h"
#include "module/system/message/message.h"
#include "module/system/util/util.h"
#include "module/ui/construct.h"
#include "module/ui/control.h"
#include "module/ui/control/event.h"
#include "module/ui/uihandler.h"
#include "module/ui/window.h"
#include "recording_kernel.h"
#include "ui_controls.h"
#include "ui_text.h"

namespace BasicControls {

// Writes the control events as "TYPE NAME SUBTYPE PARAMETER" and the click object events as
// "click TYPE NAME X Y"; takes none.
class EventList final : public Framework::UI::IUIHandler {
public:
    bool OnEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override
    {
        lines.push_back(Util::Format("%d %s %d %d", type, name.c_str(), subtype, parameter));
        return false;
    }
    bool OnControlEvent(Framework::UI::IControl::IEvent* event) override
    {
        if (event->GetKind() == Framework::UI::Control::Event::kClick) {
            const auto* click = static_cast<Framework::UI::Control::Event::Click*>(event);
            std::int32_t x = 0;
            std::int32_t y = 0;
            click->GetPosition(x, y);
            lines.push_back(Util::Format("click %d %s %d %d", click->GetType(), click->GetName().c_str(), x, y));
        }
        return false;
    }

    std::vector<std::string> lines;
};

// The position parameter of a control event as the list writes it.
inline std::string At(std::int32_t x, std::int32_t y) { return std::to_string(x * 65536 + y); }

class BasicControlTest : public testing::Test {
protected:
    BasicControlTest() { kernel.SetTextMeasurer(&measurer); }
    ~BasicControlTest() override
    {
        if (window != nullptr)
            Framework::UI::IWindow::IFactory::ms_pInstance->DestroyWindow(window);
    }

    // Builds the window of the lines (destroying the one built before) and binds the event list
    // as its handler.
    Framework::UI::IWindow* Build(const std::vector<std::string>& lines)
    {
        if (window != nullptr)
            Framework::UI::IWindow::IFactory::ms_pInstance->DestroyWindow(window);
        events.lines.clear();
        window = Framework::UI::IWindow::IBuilder::ms_pInstance->Build(lines);
        if (window != nullptr)
            window->SetHandler(&events);
        return window;
    }

    Framework::UI::IControl::IComposite* Named(const std::string& name) const
    {
        Framework::UI::IControl::IComposite* composite = window->FindByName(name);
        EXPECT_NE(composite, nullptr) << name;
        return composite;
    }
    std::uint32_t Id(const std::string& name) const { return static_cast<std::uint32_t>(Named(name)->GetId()); }
    template <typename Control>
    Control* ControlNamed(const std::string& name) const
    {
        Framework::UI::IControl::IComposite* composite = Named(name);
        return composite != nullptr ? dynamic_cast<Control*>(composite->GetControl()) : nullptr;
    }

    // What the panel of the named control was last told.
    const Framework::UI::DrawState& Drawn(const std::string& name) { return log.states[Id(name)]; }
    const Framework::UI::TitleInfo& Text(const std::string& name) { return log.texts[Id(name)]; }

    // Messages through the window handler, as the model center offers them.
    bool Send(Framework::System::IMessage& message)
    {
        return Framework::UI::IWindow::IHandler::ms_pInstance->OnMessage(&message);
    }
    static MouseRecord Pointer(std::int32_t x, std::int32_t y, std::int32_t previousX = 0, std::int32_t previousY = 0)
    {
        return UIDoubles::PointerAt(x, y, previousX, previousY);
    }
    // A mouse event of the kind over the named control.
    bool Mouse(const std::string& name, std::uint32_t kind, std::int32_t x = 0, std::int32_t y = 0)
    {
        CMouseEventMsg event(Id(name), kind, Pointer(x, y));
        return Send(event);
    }
    // A drag step (dropped false) or the drop that ends it, of a press of the button on the named
    // control.
    bool Drop(const std::string& name, bool dropped, std::int32_t button, MouseRecord mouse)
    {
        PressRecord press;
        press.button = button;
        CDragNDropMsg drop(Id(name), dropped ? 1 : 0, press, mouse);
        return Send(drop);
    }
    bool Tick(std::uint32_t now)
    {
        CTimeMsg tick(16, now, now);
        return Send(tick);
    }

    Framework::System::Message::Allocator pool;
    RecordingKernel kernel;
    UIDoubles::ByteMeasurer measurer;
    RecordingEventEffect sounds;
    UIDoubles::Log log;
    UIDoubles::RecordingDrawFactory draws{log};
    Framework::UI::Construct::Provider construct;
    EventList events;
    Framework::UI::IWindow* window = nullptr;
};

} // namespace BasicControls
