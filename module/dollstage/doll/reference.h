#pragma once
// The doll registry: every doll by id, and the class lists along which messages that are not
// addressed to one doll are walked.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "module/dollstage/doll.h"

namespace Framework::DollStage::Doll::Reference {

class Provider final : public IDoll::IReference {
public:
    // Becomes the registry instance.
    Provider();
    // Deletes every registered doll and clears the instance.
    ~Provider() override;

    bool Register(std::uint32_t id, IDoll* doll) override;
    void Destroy(std::uint32_t id) override;
    IDoll* Find(std::uint32_t id) const override;
    // A message whose doll id is registered already is refused before the factory makes a doll.
    bool CreateDoll(const ICreateDollMsg* message) override;
    // An addressed message goes to its doll only. Otherwise: panel messages (family 0x6000), the
    // tick and the effect reset go to the panels; the tick to the field dolls; the tick, console
    // and trace clearing to the humans; whatever is left to the editors.
    bool Route(Framework::System::IMessage* message) override;

private:
    using DollList = std::vector<IDoll*>;
    // The list of the class; null for a class out of range.
    DollList* ListOf(DollClass dollClass);

    DollList m_Effects;
    DollList m_Panels;
    DollList m_Humans;
    DollList m_Fields;
    DollList m_Editors;
    std::unordered_map<std::uint32_t, IDoll*> m_Dolls;
};

} // namespace Framework::DollStage::Doll::Reference
