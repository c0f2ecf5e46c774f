#pragma once
// The producers: they turn console words into camera, light and map actions, so that a scene can
// be staged by a script of console lines or from the developer console. The producer system model
// owns the map, camera and light producers and offers each message to them in that order; the
// first that takes it ends the walk. Each producer takes only console commands with its own words,
// registers them when made and unregisters them when destroyed.

#include <cstdint>
#include <memory>
#include <vector>

#include "module/modelcenter/systemmodel/isystemmodel.h"

// One producer.
class IProducer {
public:
    virtual ~IProducer() = default;
    // Every producer answers -1.
    virtual std::int32_t GetId() const { return -1; }
    // True when the message is one of the producer's console words.
    virtual bool OnMessage(Framework::System::IMessage* message) = 0;
};

class CProducer final : public ISystemModel {
public:
    static constexpr std::int32_t kId = 9;

    CProducer() = default;
    ~CProducer() override;
    CProducer(const CProducer&) = delete;
    CProducer& operator=(const CProducer&) = delete;

    // Makes the map, camera and light producers, which register their words (once; a second call
    // changes nothing).
    void Create();
    std::int32_t GetId() const override { return kId; }
    // Offers the message to the map, camera and light producers in that order.
    bool OnMessage(Framework::System::IMessage* message) override;

private:
    std::vector<std::unique_ptr<IProducer>> m_Producers;
};
