#pragma once
// A small control of the tests' own on the control base, and a draw factory whose back ends record
// what they are told into a shared log (with the last state and text of each panel) and can be
// made to refuse Init or CreatePanel.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "module/dollstage/message/inputmsg.h"
#include "module/ui/control.h"
#include "module/ui/control/composite.h"
#include "module/ui/control/factory.h"
#include "module/ui/draw.h"

namespace UIDoubles {

// The mouse record of a pointer at (x, y) that was at (previousX, previousY).
inline MouseRecord PointerAt(std::int32_t x, std::int32_t y, std::int32_t previousX = 0, std::int32_t previousY = 0)
{
    MouseRecord mouse;
    mouse.x = x;
    mouse.y = y;
    mouse.previousX = previousX;
    mouse.previousY = previousY;
    return mouse;
}

// What happened to the back ends and controls, in order.
struct Log {
    std::vector<std::string> lines;
    std::int32_t made = 0;      // back ends made by the factory
    std::int32_t givenBack = 0; // back ends given back to it
    // The last state and text each panel (by composite id) was handed.
    std::map<std::uint32_t, Framework::UI::DrawState> states;
    std::map<std::uint32_t, Framework::UI::TitleInfo> texts;
};

class TestControl final : public Framework::UI::IControl {
public:
    // A control of the type; its destructor writes "~name" into the log when one is given.
    explicit TestControl(std::int32_t type, Log* log = nullptr) : m_nType(type), m_pLog(log) {}
    ~TestControl() override
    {
        if (m_pLog != nullptr)
            m_pLog->lines.push_back("~" + m_strName);
        if (onDestroy)
            onDestroy();
    }

    // Writes "name message" into the log and takes the message when takesMessages is set.
    bool OnMessage(Framework::System::IMessage*) override
    {
        Write(m_strName + " message");
        return takesMessages;
    }
    // Write "name event K" (K the event's kind) and "name child TYPE NAME SUBTYPE PARAMETER" into
    // the log; take the event when the flag is set.
    bool OnEvent(Framework::UI::IControl::IEvent* event) override
    {
        Write(m_strName + " event " + std::to_string(event->GetKind()));
        return takesEvents;
    }
    bool OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype, std::int32_t parameter) override
    {
        Write(m_strName + " child " + std::to_string(type) + " " + name + " " + std::to_string(subtype) + " " +
              std::to_string(parameter));
        return takesChildEvents;
    }
    void SetEnable(bool enable) override
    {
        IControl::SetEnable(enable);
        Write(m_strName + (enable ? " enable" : " disable"));
    }
    void SetTitle(const Framework::UI::TitleInfo& title) override { titles.push_back(title); }
    void Update(const Framework::UI::ControlState& state) override { updates.push_back(state); }
    std::int32_t GetType() const override { return m_nType; }
    // Keeps the record and writes "name apply" into the log.
    void ApplyProperty(const Framework::UI::ControlProperty& property) override
    {
        properties.push_back(property);
        Write(m_strName + " apply");
        if (onApply)
            onApply();
    }
    void OnFocusChange(std::int32_t compositeId) override
    {
        focusChanges.push_back(compositeId);
        if (onFocus)
            onFocus();
    }

    bool IsCreated() const { return m_bCreated; }
    const Framework::UI::ControlState& GetState() const { return m_State; }
    Framework::UI::IDraw* GetDraw() const { return m_pDraw; }
    void SetName(const std::string& name) { m_strName = name; }

    bool takesMessages = false;
    bool takesEvents = false;
    bool takesChildEvents = false;
    std::vector<Framework::UI::ControlState> updates;
    std::vector<Framework::UI::TitleInfo> titles;
    std::vector<Framework::UI::ControlProperty> properties;
    std::vector<std::int32_t> focusChanges;
    // Run by OnFocusChange after it recorded the id, by ApplyProperty after it kept the record, and
    // by the destructor.
    std::function<void()> onFocus;
    std::function<void()> onApply;
    std::function<void()> onDestroy;

private:
    void Write(const std::string& line)
    {
        if (m_pLog != nullptr)
            m_pLog->lines.push_back(line);
    }

    std::int32_t m_nType;
    Log* m_pLog;
};

// A back end that writes its calls into the log.
class RecordingDraw final : public Framework::UI::IDraw {
public:
    RecordingDraw(Log& log, bool initWorks, bool panelWorks) : m_Log(log), m_bInit(initWorks), m_bPanel(panelWorks) {}

    bool Init(const Framework::UI::DrawOptions& options) override
    {
        m_Log.lines.push_back("init " + std::to_string(options[0]) + " " + std::to_string(options[1]) + " " +
                              std::to_string(options[2]));
        return m_bInit;
    }
    Framework::UI::DrawOptions GetInit() const override { return {}; }
    bool Close() override { return true; }
    bool OnMessage(Framework::System::IMessage*) override { return false; }
    void SetText(const Framework::UI::TitleInfo& title) override { m_Log.texts[m_dwPanel] = title; }
    bool CreatePanel(std::uint32_t compositeId) override
    {
        m_Log.lines.push_back("panel " + std::to_string(compositeId));
        m_dwPanel = compositeId;
        return m_bPanel;
    }
    bool Update(const Framework::UI::DrawState& state) override
    {
        m_Log.states[m_dwPanel] = state;
        return true;
    }
    void ReleaseImage(const Framework::UI::ImageInfo&) override {}
    bool DestroyPanel() override { return true; }

private:
    Log& m_Log;
    bool m_bInit;
    bool m_bPanel;
    std::uint32_t m_dwPanel = 0;
};

class RecordingDrawFactory final : public Framework::UI::IDraw::IFactory {
public:
    explicit RecordingDrawFactory(Log& log) : m_Log(log) { Register(this); }
    ~RecordingDrawFactory() override { Unregister(); }

    Framework::UI::IDraw* Create() override
    {
        if (!makes)
            return nullptr;
        ++m_Log.made;
        return new RecordingDraw(m_Log, initWorks, panelWorks);
    }
    bool Destroy(Framework::UI::IDraw* draw) override
    {
        if (draw != nullptr)
            ++m_Log.givenBack;
        delete draw;
        return true;
    }

    bool makes = true;
    bool initWorks = true;
    bool panelWorks = true;

private:
    Log& m_Log;
};

// A control factory that makes a TestControl, registered with the control registry, for every type
// id; its composites are the real ones. Registers its instance while it lives, so a construct made
// after it keeps it.
class RecordingControlFactory final : public Framework::UI::IControl::IFactory {
public:
    explicit RecordingControlFactory(Log& log) : m_Log(log) { Register(this); }
    ~RecordingControlFactory() override { Unregister(); }

    Framework::UI::IControl::IComposite* CreateComposite() override
    {
        return new Framework::UI::Control::Composite::Provider(m_nNextId++);
    }
    Framework::UI::IControl* CreateControl(std::int32_t type) override
    {
        auto* control = new TestControl(type, &m_Log);
        if (auto* controls = Framework::UI::IControl::IReference::ms_pInstance)
            controls->Register(control);
        if (onMake)
            onMake(*control);
        return control;
    }
    bool DestroyComposite(Framework::UI::IControl::IComposite* composite) override
    {
        delete composite;
        return true;
    }
    bool DestroyControl(Framework::UI::IControl* control) override
    {
        Framework::UI::Control::ReleaseControl(control);
        return true;
    }

    // Run with every control made, after its registration.
    std::function<void(TestControl&)> onMake;

private:
    Log& m_Log;
    std::int32_t m_nNextId = kFirstCompositeId;
};

} // namespace UIDoubles
