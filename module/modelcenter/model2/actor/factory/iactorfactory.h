#pragma once
// The actor factory: makes the actors of the world from what the packets describe. The game model
// manager owns it while the game model lives.

class IActorFactory {
public:
    virtual ~IActorFactory() = default;
};
