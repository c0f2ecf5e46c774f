#pragma once
// The animation descriptions and their factory.

#include <map>
#include <memory>
#include <string>

#include "module/dollstage/doll.h"

namespace Framework::DollStage::Doll::Linked::AnimDesc {

// The description of one category: its row of the action table, found when it is made.
class CAdapter final : public IAnimDesc {
public:
    // Looks the category's row up in the action table (none without a table).
    explicit CAdapter(const DollCategory& category);

    const std::string& GetName() const override { return m_strName; }
    const Entry* FindEntry(const TDoll::AnimationKey& key) const override;
    const AnimRecord* Find(const TDoll::AnimationKey& key) override;
    const Framework::Article::Action::IFlyweight* GetCategory() const override { return m_pCategory; }

private:
    std::string m_strName;
    const Framework::Article::Action::IFlyweight* m_pCategory = nullptr;
    AnimRecord m_Record;
};

class Factory final : public IAnimDesc::IFactory {
public:
    // Empty; becomes the factory instance.
    Factory();
    // Clears the instance, then deletes every description.
    ~Factory() override;

    IAnimDesc* Get(const DollCategory& category) override;
    void GiveBack(IAnimDesc* description) override;

private:
    struct Order {
        bool operator()(const DollCategory& a, const DollCategory& b) const;
    };
    std::map<DollCategory, std::unique_ptr<CAdapter>, Order> m_Descriptions;
};

} // namespace Framework::DollStage::Doll::Linked::AnimDesc
