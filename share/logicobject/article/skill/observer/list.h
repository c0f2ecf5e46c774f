#pragma once
// The observer list of skill changes.

#include "framework/common/catalogue.h"
#include "share/logicobject/article/skill/iusefacade.h"

namespace Framework::Article::Skill::Observer {

class List final : public ISkill::IObserver::IList {
public:
    // Empty; registers the instance.
    List() { Register(this); }
    // Clears the instance, then deletes every observer.
    ~List() override;
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    bool Add(ISkill::IObserver* observer) override;
    bool Remove(ISkill::IObserver* observer) override;
    void Notify(const ISkill& skill) override;
    void Clear() override;
    ISkill::IObserver* First() override;
    ISkill::IObserver* Next() override;

private:
    using Observers = Framework::Common::Catalogue::ObserverList<ISkill::IObserver>;

    Observers m_Observers;
    Observers::node* m_pCursor = nullptr;
};

} // namespace Framework::Article::Skill::Observer
