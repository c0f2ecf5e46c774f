#pragma once
// The actor factory: makes the actors of the world from what the packets describe. The game model
// manager owns it while the game model lives.

namespace Framework::ModelCenter::Model2 {

class IActorFactory {
public:
    virtual ~IActorFactory() = default;
};

} // namespace Framework::ModelCenter::Model2
