#pragma once
// The actor message walk: offers a model message to the registry's actors, in ascending id order,
// until one takes it.

#include "module/modelcenter/model2/actor/iactor.h"

namespace Framework::ModelCenter::Model2::Actor::Handler {

class Provider final : public IActor::IHandler {
public:
    // Registers the instance (a second one is a broken invariant).
    Provider();
    ~Provider() override;
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;

    // Walks the registry with a position of its own (by id), so actors added or removed by an
    // actor that takes the message, and walks nested inside it, leave the walk sound. False when
    // there is no registry.
    bool OnMessage(Framework::System::IMessage* message) override;
};

} // namespace Framework::ModelCenter::Model2::Actor::Handler
