#include "share/logicobject/article/factory/provider.h"

#include <new>

#include "share/logicobject/article/job/provider.h"
#include "share/logicobject/article/money/provider.h"
#include "share/logicobject/icreature.h"

namespace Framework::Article::Factory {

Framework::IArticle::IManager* Provider::Create(Framework::ArticleKind kind, Framework::CreatureKind)
{
    switch (kind) {
    case Framework::ArticleKind::MONEY:
        return new (std::nothrow) Money::Manager;
    case Framework::ArticleKind::JOB:
        return new (std::nothrow) Job::Manager;
    default:
        return nullptr;
    }
}

} // namespace Framework::Article::Factory
