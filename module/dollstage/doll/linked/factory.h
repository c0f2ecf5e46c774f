#pragma once
// The linked-body factory: what the linked bodies are made of.

#include <cstdint>
#include <memory>

#include "module/dollstage/doll.h"
#include "module/dollstage/doll/linked.h"

namespace Framework::DollStage::Doll::Linked::Factory {

// Makes linked bodies and their parts. Each part can be replaced by a derived factory.
class CFactory {
public:
    virtual ~CFactory() = default;
    // A linked body of the command's name (owned by the caller) with the kinematic of its category
    // and the mesh list of its intersection kind (the command's word), hanging at the command's
    // link bone; null when the kind has no strategy.
    virtual std::unique_ptr<ILinkedBody> CreateBody(const TDoll::CCreateLinkedBodyCmd& command);
    // An empty mesh list over the strategy of the intersection kind; null for a kind without one.
    virtual std::unique_ptr<IMesh> CreateMeshList(std::int32_t kind);
    // The animation description of the category, from the animation-description factory; null
    // while there is no such factory. Give it back to that factory when done.
    virtual IAnimDesc* GetAnimDesc(const DollCategory& category);
    // The intersection strategy of the kind: 0 bounding boxes, 1 the editor's triangles and ground,
    // 2 to 4 the skin parts with picking and ground off and off, off and on, on and off; null for
    // any other kind.
    virtual std::unique_ptr<IIntersect> CreateIntersect(std::int32_t kind);
    // A skeleton animation over the category's description when the description knows the
    // category (a row of the action table or a binding), on the description's skeleton (its bones
    // in their bind pose); else a fixed body.
    virtual std::unique_ptr<IKinematic> CreateKinematic(const DollCategory& category);
};

} // namespace Framework::DollStage::Doll::Linked::Factory
