/*
 * Each doll keeps the id and class it was constructed with, and its message handler counts an
 * offer before the message's own delivery check decides the result.
 */
#include "bench_doll.h"

#include "module/system/message/message.h"

namespace {

class BenchDoll final : public Framework::DollStage::IDoll {
public:
    BenchDoll(std::uint32_t id, Framework::DollStage::DollClass dollClass) : m_id(id), m_class(dollClass) {}
    std::uint32_t GetId() const override { return m_id; }
    bool OnMessage(Framework::System::IMessage* message) override
    {
        // Counted ahead of the check, so declined messages are included too.
        ++m_offered;
        return message->IsDelivery();
    }
    Framework::DollStage::DollClass GetClass() const override { return m_class; }

private:
    std::uint32_t m_id;
    Framework::DollStage::DollClass m_class;
    std::uint64_t m_offered = 0;
};

} // namespace

Framework::DollStage::IDoll* MakeBenchDoll(std::uint32_t id, Framework::DollStage::DollClass dollClass)
{
    return new BenchDoll(id, dollClass);
}
