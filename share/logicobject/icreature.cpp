/*
 * Fills a creature's article slots through the article factory, and closes or deletes what they
 * hold; the creature owns each article it stores.
 */
#include "share/logicobject/icreature.h"

namespace Framework {

ICreature::~ICreature() { DeleteArticles(); }

void ICreature::Attach(std::initializer_list<ArticleKind> kinds)
{
    IArticle::IFactory* factory = IArticle::IFactory::ms_pInstance;
    if (factory == nullptr)
        return;
    for (ArticleKind kind : kinds) {
        IArticle::IManager* article = factory->Create(kind, m_eKind);
        if (article == nullptr)
            continue;
        const auto slot = static_cast<std::uint32_t>(article->GetKind());
        // The article's own kind picks the slot, so a repeated kind finds it taken: the first
        // article stays and the new one is deleted.
        if (slot >= kSlots || m_pArticle[slot] != nullptr) {
            delete article;
            continue;
        }
        m_pArticle[slot] = article;
        article->SetOwner(this);
    }
}

void ICreature::CloseArticles()
{
    for (IArticle::IManager* article : m_pArticle) {
        if (article != nullptr)
            article->Close();
    }
}

void ICreature::DeleteArticles()
{
    for (IArticle::IManager*& article : m_pArticle) {
        if (article == nullptr)
            continue;
        article->Close();
        delete article;
        // Emptying the slot lets a later Attach fill it again.
        article = nullptr;
    }
}

} // namespace Framework
