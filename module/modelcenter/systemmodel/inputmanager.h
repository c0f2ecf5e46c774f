#pragma once
// The input manager: the system model that owns the cursor control (the item or skill picture at
// the cursor and the tool-tips of window controls). A process-wide singleton while the model
// center holds it, the second system model of the model center's late steps.

#include <cstdint>

#include "framework/common/singleton.h"
#include "module/modelcenter/systemmodel/cursorcontrol.h"
#include "module/modelcenter/systemmodel/systemmodel.h"

class IInputManager : public ISingleton<IInputManager> {
public:
    ~IInputManager() override = default;
    // The cursor carries nothing from now on; its panels are left as they are. Run when the
    // manager is made and when the map tool closes.
    virtual void ResetCursor() = 0;
    // The owned cursor control.
    virtual CCursorControl& GetCursorControl() = 0;

protected:
    IInputManager() = default;
};

class CInputManager final : public IInputManager, public ISystemModel {
public:
    static constexpr std::int32_t kId = 5;

    CInputManager() = default;

    void ResetCursor() override { m_Cursor.Reset(); }
    CCursorControl& GetCursorControl() override { return m_Cursor; }
    std::int32_t GetId() const override { return kId; }
    // The cursor control's answer.
    bool OnMessage(Framework::System::IMessage* message) override { return m_Cursor.OnMessage(message); }

private:
    CCursorControl m_Cursor;
};
