/*
 * Holds the skill rows by index and, apart from them, the names of the skill files. The row calls
 * go straight to m_Rows, while the file name calls work on m_Files and its cursor. Constructing
 * the container makes it the registered instance, so it has to exist before anything reaches the
 * table through the singleton.
 */
#pragma once
// The skill table's row object and container.

#include <cstdint>

#include "framework/common/catalogue.h"
#include "share/logicobject/article/skill/iflyweight.h"
#include "share/logicobject/flyweight.h"

namespace Framework::Article::Skill::Flyweight {

class Provider final : public ISkill::IFlyweight {
public:
    const Stock* Get() const override { return &m_Stock; }
    // Copies the record.
    void Init(const Stock& stock) { m_Stock = stock; }
    // The kinds are bits, so a type of 3 is both passive and mastery.
    bool IsPassive() const override { return (m_Stock.dwType & TYPE_PASSIVE) != 0; }
    bool IsMastery() const override { return (m_Stock.dwType & TYPE_MASTERY) != 0; }
    bool AllowsStyle(const IStyle* style) const override;
    bool AllowsClass(const Framework::ICreature* creature) const override;
    const Element::Level* GetLevel(std::uint32_t level) const override;
    const Element::Combo* GetCombo(std::uint32_t step) const override;

private:
    // Get, GetLevel and GetCombo return pointers into this record, so the row has to outlive their
    // use.
    Stock m_Stock{};
};

class Container final : public ISkill::IFlyweight::IContainer {
public:
    // Empty; registers the instance.
    Container() { Register(this); }
    // Clears the instance, then frees the file names and deletes the rows.
    ~Container() override;
    // A copy would skip Register yet still run Unregister in its destructor.
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    const ISkill::IFlyweight* Insert(const ISkill::IFlyweight::Stock& stock) override
    {
        return m_Rows.Insert(stock.wIndex, stock);
    }
    const ISkill::IFlyweight* Find(std::uint16_t index) override { return m_Rows.Find(index); }
    const ISkill::IFlyweight* First() override { return m_Rows.First(); }
    // Next takes no position, so the place is kept in the rows and two walks at once would disturb
    // each other.
    const ISkill::IFlyweight* Next() override { return m_Rows.Next(); }
    void LoadFileList(Framework::IStorage::IReader* reader) override;
    bool FirstFile() override;
    bool NextFile() override;
    const char* CurrentFile() const override;

private:
    using Names = Framework::Common::Catalogue::SkillTextSet::Tree;

    Framework::Flyweight::Rows<std::uint32_t, ISkill::IFlyweight, 128, Provider> m_Rows;
    Names m_Files; // no value factory: the names are deleted with their nodes
    Names::node* m_pFile = nullptr;
};

} // namespace Framework::Article::Skill::Flyweight
