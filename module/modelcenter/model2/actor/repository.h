#pragma once
// The actor registry: the actors of the game model by id, in ascending id order.

#include <cstdint>
#include <map>
#include <string>

#include "module/modelcenter/model2/actor/iactor.h"

namespace Framework::ModelCenter::Model2::Actor::Repository {

class Provider final : public IActor::IRepository {
public:
    // Registers the instance (a second one is a broken invariant).
    Provider();
    // Deletes every actor still held, in ascending id order, then clears the instance.
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    bool Add(std::uint32_t id, IActor* actor) override;
    bool Remove(std::uint32_t id) override;
    IActor* Find(std::uint32_t id) override;
    std::uint32_t FindByName(const std::string& name) override;
    IActor* First() override;
    IActor* Next() override;
    IActor* FindFrom(std::uint32_t& id) override;
    std::uint64_t GetVersion() const override { return ms_Version; }

private:
    // Shared by every registry, so that one made where another was still differs.
    static std::uint64_t ms_Version;

    std::map<std::uint32_t, IActor*> m_Actors;
    // The id First or Next answered last; none before the first First and after the end.
    std::uint32_t m_dwCursor = 0;
    bool m_bCursor = false;
};

} // namespace Framework::ModelCenter::Model2::Actor::Repository
