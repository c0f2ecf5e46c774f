#pragma once
// The linked-body factory: what the linked bodies are made of.

#include "module/dollstage/doll.h"

namespace Framework::DollStage::Doll::Linked::Factory {

class CFactory {
public:
    virtual ~CFactory() = default;
    // The animation description of the category, from the animation-description factory; null
    // while there is no such factory. Give it back to that factory when done.
    virtual IAnimDesc* GetAnimDesc(const DollCategory& category);
};

} // namespace Framework::DollStage::Doll::Linked::Factory
