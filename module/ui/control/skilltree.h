#pragma once
// The skill window's tree: a class's skills on a grid of 62-pixel cells, four columns wide and four
// rows shown at a time, scrolled by the tree's "_scroll" child, with lines drawn from each
// prerequisite to the skills that need it; and the tree's nodes, one cell each, with the skill's
// button, icon, level and level-up button.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "module/ui/control.h"
#include "module/ui/control/basic.h"
#include "module/ui/records.h"

namespace Framework::UI::Control {

class VScroll;
class SkillTreeNode;

// One skill as the skill window hands it to the tree.
struct SkillNodeInfo {
    // The number of prerequisite entries a record holds.
    static constexpr std::uint32_t kMaxPrerequisites = 4;
    struct Prerequisite {
        std::uint16_t skillId = 0;
        std::uint8_t level = 0; // the level it must have
    };

    std::uint16_t skillId = 0;
    std::uint8_t level = 0; // 0: not learned
    bool canLevelUp = false;
    std::array<Prerequisite, kMaxPrerequisites> prerequisites{};
    std::uint32_t prerequisiteCount = 0; // entries used; more than four reads four
    std::uint8_t column = 0;             // 0 to 3
    std::uint8_t row = 0;
    std::int32_t skillKind = 0; // kinds 1 and 2 show a notice instead of the skill
    std::string tooltip;
};

class SkillTreeCtrl final : public PictureControl {
public:
    // The size of a cell, the columns and the rows shown.
    static constexpr std::int32_t kCell = 62;
    static constexpr std::int32_t kColumns = 4;
    static constexpr std::int32_t kShownRows = 4;
    // The line mask bits of a cell: lines to its top, right, bottom and left edges.
    static constexpr std::uint16_t kTop = 1;
    static constexpr std::uint16_t kRight = 2;
    static constexpr std::uint16_t kBottom = 4;
    static constexpr std::uint16_t kLeft = 8;
    // The masks of one row: active and inactive layers, one mask per column.
    struct RowLines {
        std::array<std::uint16_t, kColumns> active{};
        std::array<std::uint16_t, kColumns> inactive{};
    };

    SkillTreeCtrl() = default;
    // Removes the nodes, clears the line pictures and closes the tree when it is created.
    ~SkillTreeCtrl() override;

    // Takes the mouse events addressed to it of the left and middle buttons and the cursor, and
    // the drop of a left drag, without effect; the wheel over the tree or a node steps the scroll
    // bar.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Passed to the back end.
    void SetTitle(const TitleInfo& title) override;
    // A node's skill button: a skill not learned is taken without effect, kinds 1 and 2 show the
    // notice text, any other posts the registry refresh with the skill id; true. Others false.
    bool OnEvent(IEvent* event) override;
    // The scroll bar's value change places the nodes again; true. Others false.
    bool OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype,
                      std::int32_t parameter) override;
    std::int32_t GetType() const override { return kSkillTreeCtrl; }
    // Finds the "_scroll" child (a VScroll), takes the property's picture and pushes the state.
    void ApplyProperty(const ControlProperty& property) override;

    // Shows the skills (kept by pointer until the next SetSkills): one node per record, the scroll
    // range and the lines from the rows, the nodes placed for the scroll value.
    void SetSkills(const std::vector<const SkillNodeInfo*>* skills);
    // Removes every node and forgets the lines.
    void ClearNodes();

    std::int32_t GetRowCount() const { return m_nRowCount; }
    // The masks of a row, or null for a row without lines.
    const RowLines* GetLines(std::int32_t row) const;
    // The node composite of a skill, or null.
    IComposite* FindNode(std::uint16_t skillId) const;

private:
    struct Node {
        IComposite* composite = nullptr;
        SkillTreeNode* node = nullptr;
    };

    void AddNode(const SkillNodeInfo& record);
    void BuildLines();
    void AddLink(const SkillNodeInfo& from, const SkillNodeInfo& to, bool active);
    // Adds the bits to the cell's mask of the layer; a cell outside the map or columns is dropped.
    void Mark(std::int32_t row, std::int32_t column, std::uint16_t bits, bool active);
    void DrawLines(std::int32_t topRow);
    void UpdateNodePositions();

    std::int32_t m_nRowCount = 0;
    std::map<std::int32_t, RowLines> m_Lines;
    const std::vector<const SkillNodeInfo*>* m_pSkills = nullptr;
    VScroll* m_pScroll = nullptr;
    std::map<std::uint16_t, Node> m_Nodes;
};

class SkillTreeNode final : public PictureControl {
public:
    SkillTreeNode() = default;
    ~SkillTreeNode() override;

    // Takes the mouse events addressed to it of the left and middle buttons and the cursor, and
    // the drop of a left drag, without effect.
    bool OnMessage(Framework::System::IMessage* message) override;
    // Nothing.
    void SetTitle(const TitleInfo& title) override;
    // The level label's events are taken; a click of "LevelUp" raises the skill event of action 0,
    // of "Button" action 1; true. Others false.
    bool OnChildEvent(std::int32_t type, const std::string& name, std::int32_t subtype,
                      std::int32_t parameter) override;
    std::int32_t GetType() const override { return kSkillTreeNode; }
    // Takes the property's picture and pushes the state.
    void ApplyProperty(const ControlProperty& property) override;

    // Keeps the skill's id, level, place and kind and makes the children: level-up button, skill
    // button, icon and (learned only) level label.
    void SetSkill(const SkillNodeInfo& record);

    std::uint16_t GetSkillId() const { return m_wSkillId; }
    std::uint8_t GetLevel() const { return m_byLevel; }
    std::int32_t GetColumn() const { return m_nColumn; }
    std::int32_t GetRow() const { return m_nRow; }
    std::int32_t GetSkillKind() const { return m_nSkillKind; }

private:
    std::int32_t m_nColumn = 0;
    std::int32_t m_nRow = 0;
    std::uint16_t m_wSkillId = 0;
    std::uint8_t m_byLevel = 0;
    std::int32_t m_nSkillKind = 0;
};

} // namespace Framework::UI::Control
