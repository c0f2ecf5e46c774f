#pragma once
// The operation family: the item facts and description text, the local player's operations and
// the colour table of the description markup.

#include <map>
#include <string>
#include <vector>

#include "module/gamehandler/operation.h"

namespace Framework::GameHandler::Operation {

// The colour table, read from the colour file on construction.
class ScriptFunc final : public IOperation::IScriptFunc {
public:
    static constexpr const char* kColorFile = "string/stringtable_color.txt";

    // Reads the colour file; a missing one is reported with "cpScriptRes != NULL" and leaves the
    // table empty. Registers the instance.
    ScriptFunc();
    // The table of the colour file's lines. Registers the instance.
    explicit ScriptFunc(const std::vector<std::string>& lines);
    ~ScriptFunc() override;

    std::string GetColor(const std::string& name) const override;
    std::string GetColorTag(const std::string& name) const override;

    // Adds the colour of each line "name,value[,...]": the first line of a name holds, a line
    // of fewer than two fields is skipped.
    static void ReadColors(const std::vector<std::string>& lines, std::map<std::string, std::string>& colors);

private:
    std::map<std::string, std::string> m_Colors;
};

// The item facts and the description entries.
class ItemFunc final : public IOperation::IItemFunc {
public:
    static constexpr std::uint8_t kSocketCellSize = 32;
    // The entry tags in entry order.
    static const std::array<const char*, kDescriptionEntries> kTags;

    ItemFunc();
    ~ItemFunc() override;

    void ReleaseItem(Framework::Article::IItem* item) override;
    std::uint32_t GetTextCode(const Framework::Article::IItem* item) override;
    std::uint32_t GetCategory(const Framework::Article::IItem* item) override;
    bool IsUsable(const Framework::Article::IItem* item) override;
    bool CanEquip(const Framework::Article::IItem* item) override;
    bool CanLearnSkillBook(const Framework::Article::IItem* item, std::uint8_t quiet) override;
    std::string GetName(const Framework::Article::IItem* item) override;
    std::string BuildTitle(const Framework::Article::IItem* item) override;
    const Description& GetDescriptionFields(const Framework::Article::IItem* item) override;
    bool IsStackable(const Framework::Article::IItem* item) override;
    std::uint8_t GetStackCount(const Framework::Article::IItem* item) override;
    std::uint8_t GetSocketCount(const Framework::Article::IItem* item) override;
    SocketIcon GetSocketPlacement(const Framework::Article::IItem* item, std::uint8_t socket) override;
    std::uint32_t GetSocketGlow(const Framework::Article::IItem* item) override;
    std::uint32_t GetUpgradeGlow(const Framework::Article::IItem* item) override;
    bool GetWeaponFlag(std::uint16_t index) override;

private:
    void FillEquipment(const Framework::Article::IItem& item);
    void FillPrices(const Framework::Article::IItem& item);
    void FillRequirements(const Framework::Article::IItem& item);
    void FillOptions(const Framework::Article::IItem& item);
    void FillSkillBook(const Framework::Article::IItem& item);
    void Set(std::size_t entry, std::string value);

    Description m_Entries;
    std::array<SocketIcon, 4> m_Icons{};
    std::uint8_t m_bySocketCellSize = kSocketCellSize;
};

// The local player's operations.
class PCFunc final : public IOperation::IPCFunc {
public:
    PCFunc();
    ~PCFunc() override;

    void RefreshAppearance() override;
    float GetWalkSpeed() const override;
    float GetAttackDelay() const override;
    GuildMarkRecord GetGuildMark(std::uint32_t actor) const override;
    void SetGuildMark(std::uint32_t actor, const GuildMarkRecord& record) override;
};

} // namespace Framework::GameHandler::Operation
