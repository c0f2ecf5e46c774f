#pragma once
// The only way in which the game model talks to a doll: doll commands sent singly or gathered
// into batches that reach the doll in one doll-command message.

#include <cstdint>
#include <memory>

#include "module/dollstage/message/dollcategory.h"
#include "module/dollstage/message/dollcommand.h"

namespace Framework::ModelCenter::Model2::RemoteDoll {

// The doll id of a doll that does not exist (yet, or any more).
constexpr std::uint32_t IDNONE = 0xFFFFFFFFu;

class IDollCommandSender {
public:
    virtual ~IDollCommandSender() = default;
    // The id of the doll the commands go to (the owning actor's id), IDNONE before creation.
    virtual std::uint32_t GetDollId() const = 0;
    // Takes the command. Inside a batch it is held until the outermost EndBatch; otherwise it
    // reaches the doll at once in a doll-command message of its own.
    virtual void SendCommand(std::unique_ptr<TDoll::ICommand> command) = 0;
    // Opens a batch; batches nest.
    virtual void BeginBatch() = 0;
    // Closes a batch. Closing the outermost one posts every held command, in sending order, in
    // one doll-command message; nothing when none is held.
    virtual void EndBatch() = 0;
};

} // namespace Framework::ModelCenter::Model2::RemoteDoll
