/*
 * Declares a buffer that holds statuses by code and owns each one from a successful Add until
 * Remove, Clear or destruction. Pairs come from its own pool and are linked in a splay tree, and a
 * single cursor serves First and Next, so two walks at once would disturb each other.
 */
#pragma once
// The status buffer article.

#include <cstdint>

#include "framework/common/catalogue.h"
#include "share/logicobject/article/istatus.h"

namespace Framework::Article::Status {

class Buffer final : public IStatus::IBuffer {
public:
    Buffer() : m_Tree(&m_Pairs) {}
    // Gives every status back.
    ~Buffer() override { Clear(); }
    // A copy would hold the same status pointers and give them back a second time.
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    Framework::ArticleFamily GetFamily() const override { return Framework::ArticleFamily::STATUS; }
    Framework::ArticleKind GetKind() const override { return kKind; }
    // As Clear.
    void Close() override { Clear(); }
    IStatus* Find(std::uint16_t code) override;
    IStatus* First() override;
    IStatus* Next() override;
    bool Add(IStatus* status) override;
    void Remove(std::uint16_t code) override;
    void Clear() override;
    IStatus* FindExpired(std::uint32_t now) override;
    void SumOptions(OptionTotals& totals) override;
    IStatus* FindEarliest() override;

private:
    // Block sizes: a buffer's first 8 statuses take no allocation.
    using Table = Framework::Common::Catalogue::SplayTable<std::uint16_t, IStatus*, 8>;
    using Node = Table::Tree::node;

    static IStatus* At(const Node* node) { return node != nullptr ? node->m_pData->m_Value : nullptr; }
    Node* FindNode(std::uint16_t code);

    // Declared before the tree, which keeps a pointer to it: members are destroyed in reverse
    // order, so the pool outlives the tree.
    Table::Pool m_Pairs;
    Table::Tree m_Tree;
    Node* m_pCursor = nullptr;
};

} // namespace Framework::Article::Status
