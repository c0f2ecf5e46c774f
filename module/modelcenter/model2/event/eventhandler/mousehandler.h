#pragma once
// The game scene's mouse handler, first of the event manager's handlers: drags and wheel turns that
// no window took move the camera (a drag slides it, the wheel zooms it). Clicks on the world are
// left to the local player's input modes.

#include "module/modelcenter/model2/event/eventmanager.h"

namespace Framework::ModelCenter::Model2::Event::EventHandler {

class CMouseEventHandler final : public IEventHandler {
public:
    // A drag of no window (owner 0) with the middle button slides the camera (phase 1 moves the
    // running slide on, any other phase starts one), with the right button moves the running
    // slide on: taken. A wheel turn not over a window (owner kind 3) zooms by delta × −0.001
    // steps: taken. Everything else, and everything without an environment camera, is not taken.
    bool OnMessage(Framework::System::IMessage* message) override;
};

} // namespace Framework::ModelCenter::Model2::Event::EventHandler
