#pragma once
// The quest feature's singletons as the registry makes them: the quest list, the window logic, the
// packet handler and the quest tree.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "module/gamehandler/consolewords.h"
#include "module/gamehandler/quest.h"
#include "share/logicobject/article/quest/iflyweight.h"

namespace Framework::GameHandler::Quest {

// One title entry.
class Provider final : public IQuest {
public:
    explicit Provider(std::uint16_t title) : m_wTitle(title) {}

    void AddStep(const SubQuestInfo& step) override { m_Steps.push_back(step); }
    const SubQuestInfo& GetStep(std::uint32_t index) const override;
    std::uint32_t GetStepCount() const override { return static_cast<std::uint32_t>(m_Steps.size()); }
    std::uint16_t GetIndex() const override { return m_wTitle; }
    std::uint8_t GetOpen() const override { return m_byOpen; }
    void SetOpen(std::uint8_t open) override { m_byOpen = open; }
    bool HasStep(std::uint16_t quest) const override;
    // The step of the quest, or null.
    SubQuestInfo* FindStep(std::uint16_t quest);

private:
    std::uint16_t m_wTitle;
    std::uint8_t m_byOpen = 1;
    std::vector<SubQuestInfo> m_Steps;
};

class QuestTreeInfo final : public IQuest::IQuestTreeInfo {
public:
    // Builds the tree from the quest table: a title row makes a node, a step row joins the node of
    // its title; a step before its title is reported and left out.
    QuestTreeInfo();
    ~QuestTreeInfo() override { Unregister(); }
    QuestTreeInfo(const QuestTreeInfo&) = delete;
    QuestTreeInfo& operator=(const QuestTreeInfo&) = delete;

    std::uint16_t GetParent(std::uint16_t quest) const override;
    std::uint16_t GetCurrentQuest(std::uint16_t title) const override;
    std::vector<std::uint16_t> GetPrevQuests(std::uint16_t quest) const override;
    std::vector<std::uint16_t> GetNextQuests(std::uint16_t quest) const override;
    std::uint32_t GetTextKey2(std::uint16_t quest) const override;
    std::uint32_t GetTextKey3(std::uint16_t quest) const override;
    std::uint32_t GetTextKey4(std::uint16_t quest) const override;
    IQuest::Progress GetProgress(std::uint16_t quest) const override;

private:
    struct Node {
        Framework::Article::Quest::Stock title;
        std::vector<Framework::Article::Quest::Stock> steps;
    };
    const Node* NodeOf(std::uint16_t quest) const;
    const Framework::Article::Quest::Stock* Row(std::uint16_t quest) const;

    std::map<std::uint16_t, Node> m_Titles;
};

class Reference final : public IQuest::IReference {
public:
    Reference() { Register(this); }
    ~Reference() override { Unregister(); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    IQuest* GetAt(std::uint32_t index) const override;
    IQuest* FindTitle(std::uint16_t title) const override;
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(m_Quests.size()); }
    void Add(std::unique_ptr<IQuest> entry) override { m_Quests.push_back(std::move(entry)); }
    // A second quest in progress under a title already listed merges into its entry.
    void Rebuild() override;
    bool HasQuest(std::uint16_t quest) const override;
    void Attach(Common::IObserver* observer) override { m_Observers.Add(observer); }
    void Detach(Common::IObserver* observer) override { m_Observers.Remove(observer); }

private:
    std::vector<std::unique_ptr<IQuest>> m_Quests;
    Common::Observers m_Observers;
};

class UIHandler final : public IQuest::IUIHandler, public Common::IObserver {
public:
    // Needs the quest list (asserted); registers the console words and observes the list.
    UIHandler();
    ~UIHandler() override;
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    bool IsShown() const override { return m_bShown; }
    void Show() override { ShowQuest(); }
    void Hide() override { HideQuest(); }
    void ShowQuest() override;
    bool HideQuest() override;
    // "show_quest", "hide_quest", "quest_endlist", "quest_record" and "quest_delete".
    bool OnMessage(Framework::System::IMessage* message) override;

    std::uint32_t GetCount() const override;
    IQuest* GetAt(std::uint32_t index) const override;
    IQuest* FindTitle(std::uint16_t title) const override;
    void SetSelection(bool flag, std::int32_t questId) override;
    void GetSelection(bool& flag, std::int32_t& questId) const override;
    void CancelQuest(std::uint16_t title) override;
    void AddTitle(std::uint16_t title) override;
    std::uint16_t FirstDoneQuest() override;
    std::uint16_t NextDoneQuest() override;

    void Notify() override;

private:
    mutable std::int32_t m_nSelected = -1;
    bool m_bTag = false;
    bool m_bShown = false;
    Common::ConsoleWords m_Words;
};

class NetHandler final : public IQuest::INetHandler {
public:
    NetHandler() { Register(this); }
    ~NetHandler() override { Unregister(); }
    NetHandler(const NetHandler&) = delete;
    NetHandler& operator=(const NetHandler&) = delete;

    bool OnMessage(Framework::System::IMessage* message) override;
};

} // namespace Framework::GameHandler::Quest
