#pragma once
// The animation descriptions and their factory.

#include <map>
#include <memory>
#include <string>

#include "module/dollstage/doll.h"

namespace Framework::ResManager {
class IResource;
}

namespace Framework::DollStage::Doll::Linked::AnimDesc {

// The description of one category: its row of the action table, found when it is made, or the
// skeleton and action resource it is bound to.
class CAdapter final : public IAnimDesc {
public:
    // Looks the category's row up in the action table (none without a table).
    explicit CAdapter(const DollCategory& category);
    // Gives the bound action resource back.
    ~CAdapter() override;
    CAdapter(const CAdapter&) = delete;
    CAdapter& operator=(const CAdapter&) = delete;

    const std::string& GetName() const override { return m_strName; }
    // The row's entry; none while bound.
    const Entry* FindEntry(const TDoll::AnimationKey& key) const override;
    // While bound: the bound script's group-key-0 record for every key (its animation name and
    // the two 32-bit words of the numbers after it), or null without one. Else the row's entry.
    const AnimRecord* Find(const TDoll::AnimationKey& key) override;
    const Framework::Article::Action::IFlyweight* GetCategory() const override { return m_pCategory; }
    const std::string& GetSkeleton() const override { return m_strBoundSkeleton.empty() ? m_strName : m_strBoundSkeleton; }
    bool IsKnown() const override { return m_pCategory != nullptr || IsBound(); }

    // Binds to the skeleton and the action resource of the name (one reference held); empty names
    // unbind. The previous resource is given back.
    void Bind(const std::string& skeleton, const std::string& action);
    bool IsBound() const { return !m_strBoundSkeleton.empty() || m_pAction != nullptr; }

private:
    void ReleaseAction();

    std::string m_strName;
    const Framework::Article::Action::IFlyweight* m_pCategory = nullptr;
    AnimRecord m_Record;
    std::string m_strBoundSkeleton;
    Framework::ResManager::IResource* m_pAction = nullptr;
};

class Factory final : public IAnimDesc::IFactory {
public:
    // Empty; becomes the factory instance.
    Factory();
    // Clears the instance, then deletes every description.
    ~Factory() override;

    IAnimDesc* Get(const DollCategory& category) override;
    void GiveBack(IAnimDesc* description) override;
    // Binds the category's description (made when there is none yet).
    void Bind(const DollCategory& category, const std::string& skeleton, const std::string& action) override;

private:
    struct Order {
        bool operator()(const DollCategory& a, const DollCategory& b) const;
    };
    CAdapter* Describe(const DollCategory& category);

    std::map<DollCategory, std::unique_ptr<CAdapter>, Order> m_Descriptions;
};

} // namespace Framework::DollStage::Doll::Linked::AnimDesc
