#pragma once
// The cursor control: the picture that travels with the mouse while the player holds an item
// picked up from an inventory (the item's 3-D picture on panel 13) or drags a skill (its icon on
// panel 12), and the tool-tip of the window control under the mouse. Both panels lie on the top
// layer and are never hit by the mouse. Owned by the input manager, which offers it every message;
// it is not in the model center's list itself.

#include <cstdint>

#include "module/dollstage/message/inputmsg.h"  // the panel header uses the mouse record
#include "module/dollstage/message/panelmsg.h"
#include "module/modelcenter/systemmodel/systemmodel.h"
#include "share/logicobject/article/skill/iflyweight.h"

class CMouseEventMsg;

class CCursorControl final : public ISystemModel {
public:
    // What the cursor carries.
    enum CursorState : std::uint32_t {
        kNone = 0,
        kItem = 1,
        kSkill = 2,
    };

    static constexpr std::int32_t kId = 8;
    // The fixed panel ids.
    static constexpr std::uint32_t kSkillPanel = 12;
    static constexpr std::uint32_t kItemPanel = 13;
    static constexpr std::int32_t kLayer = 0x3fffffff;
    // An inventory cell is this many pixels on the item picture.
    static constexpr std::int32_t kCellPixels = 32;
    // The skill icon is a square of twice this around the cursor.
    static constexpr std::int32_t kSkillHalf = 20;
    static constexpr std::uint32_t kItemColor = 0xFFFFFF;
    static constexpr std::uint32_t kSkillColor = 0xFFFFFFFF;
    // The effect event of picking an item up.
    static constexpr std::int32_t kPickUpEvent = 12;

    // Carries nothing; no panel exists.
    CCursorControl();
    // Destroys the skill panel.
    ~CCursorControl() override;
    CCursorControl(const CCursorControl&) = delete;
    CCursorControl& operator=(const CCursorControl&) = delete;

    std::int32_t GetId() const override { return kId; }
    // Takes only the cursor position (CMouseCursorMsg). Mouse events, the inventory's and the
    // skill window's cursor refreshes are acted on and left to the others.
    bool OnMessage(Framework::System::IMessage* message) override;

    // Keeps the position and moves the panel of what the cursor carries.
    void OnCursorMove(std::int32_t x, std::int32_t y);
    // A press while the skill icon is shown refreshes the skill from the skill window; the mouse
    // entering a window control (pick kind 3) of type Panel, Button, SkillTreeNode, Item,
    // QuickSlotCtrl or EmotiButton that has a tool-tip posts the tool-tip's show at the event's
    // point; leaving anything posts its hide.
    void OnMouseEvent(const CMouseEventMsg& event);
    // Shows the item the inventory holds on the cursor, made anew, or destroys the item panel
    // when it holds none. An item without a table row cannot be sized: it shows no panel and is
    // reported.
    void RefreshItem();
    // Shows the skill's icon at the cursor (null: destroys the skill panel). A skill whose table
    // row is missing shows no panel and is reported.
    void RefreshSkill(const Framework::Article::ISkill::IFlyweight* skill);
    // Carries nothing from now on; the panels are left as they are.
    void Reset() { m_State = kNone; }

    CursorState GetState() const { return m_State; }
    std::int32_t GetX() const { return m_nX; }
    std::int32_t GetY() const { return m_nY; }
    bool HasSkillPanel() const { return m_bSkillPanel; }
    bool HasItemPanel() const { return m_bItemPanel; }
    const PanelDesc& GetSkillDesc() const { return m_SkillDesc; }
    const PanelDesc& GetItemDesc() const { return m_ItemDesc; }

private:
    void CreateItemPanel();
    void UpdateItemPanel();
    void UpdateSkillPanel();
    void DestroyItemPanel();
    void DestroySkillPanel();

    std::int32_t m_nX = 0;
    std::int32_t m_nY = 0;
    CursorState m_State = kNone;
    bool m_bSkillPanel = false;
    bool m_bItemPanel = false;
    PanelDesc m_SkillDesc;
    PanelDesc m_ItemDesc;
    std::int32_t m_nItemWidth = 0;
    std::int32_t m_nItemHeight = 0;
};
