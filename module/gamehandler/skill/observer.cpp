/*
 * Passes each skill change on to the game user through a single instance. The constructor sets the
 * instance pointer and the destructor clears it; attaching and detaching both test it first.
 */
#include "module/gamehandler/skill/observer.h"

#include "module/gamehandler/skill/iskill.h"
#include "module/modelcenter/model2/gameuser/igameuser.h"

namespace Framework::GameHandler::Skill::Observer {

namespace {

using List = Framework::Article::ISkill::IObserver::IList;

} // namespace

Provider::Provider()
{
    ms_pInstance = this;
    if (List::GetInstance() != nullptr)
        List::GetInstance()->Add(this);
}

Provider::~Provider()
{
    // Only the instance the pointer names clears it, so the end of another leaves it alone.
    if (ms_pInstance == this)
        ms_pInstance = nullptr;
}

void Provider::Notify(const Change& change)
{
    auto* user = Framework::ModelCenter::Model2::IGameUser::ms_pInstance;
    if (GameHandler::ISkill::IHandler::ms_pInstance == nullptr || user == nullptr)
        return;
    user->OnSkillUsed({change.wIndex, change.byLevel, change.dwState, change.byCombo, change.dwStageStart});
}

void Provider::AttachIfNone()
{
    if (ms_pInstance == nullptr && List::GetInstance() != nullptr)
        new Provider();
}

void Provider::DetachIfAny()
{
    if (ms_pInstance == nullptr)
        return;
    Provider* observer = ms_pInstance;
    // The list deletes what it removes; without a list, or when the list does not hold the
    // observer, it is deleted here.
    if (List::GetInstance() == nullptr || !List::GetInstance()->Remove(observer))
        delete observer;
}

} // namespace Framework::GameHandler::Skill::Observer
