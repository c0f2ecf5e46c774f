#pragma once
// Actor commands: the steps an actor's command queue runs, built from its action records by the
// command builder. The builder is a process-wide singleton while the game model lives; the game
// model manager makes and deletes it.

#include "framework/common/singleton.h"

namespace Framework::ModelCenter::Model2::Actor {

class ICommand {
public:
    class IBuilder;

    virtual ~ICommand() = default;
};

// Builds an actor's commands from an action record.
class ICommand::IBuilder : public ISingleton<ICommand::IBuilder> {
public:
    ~IBuilder() override = default;
};

} // namespace Framework::ModelCenter::Model2::Actor
