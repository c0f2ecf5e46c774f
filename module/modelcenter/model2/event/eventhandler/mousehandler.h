#pragma once
// The game scene's mouse handler, first of the event manager's handlers: drags and wheel turns that
// no window took move the camera (a drag slides it, the wheel zooms it). Clicks on the world are
// left to the local player's input modes.

#include "module/modelcenter/model2/event/eventmanager.h"

namespace Framework::ModelCenter::Model2::Event::EventHandler {

class CMouseEventHandler final : public IEventHandler {
public:
    // A drag of no window (its press picked no panel) from the previous cursor position to the
    // current one: with the middle button it slides the camera (the dropped step moves the running
    // slide on, the others start one), with the right button it moves the running slide on:
    // taken. A wheel turn not over a window (its pick not a panel) zooms by delta × −0.001 steps:
    // taken. Everything else, and everything without an environment camera, is not taken.
    bool OnMessage(Framework::System::IMessage* message) override;
};

} // namespace Framework::ModelCenter::Model2::Event::EventHandler
