/*
 * Keeps a draw factory it made alive for as long as the construct is registered as the instance.
 */
#include "module/uihandler/construct.h"

#include "module/uihandler/draw/provider.h"

namespace Framework::UIHandler::Construct {

Provider::Provider()
    : m_pDrawFactory(Framework::Common::MakeIfAbsent<Framework::UI::IDraw::IFactory, Draw::Factory>())
{
    Register(this);
}

Provider::~Provider()
{
    Unregister();
    m_pDrawFactory.reset();
}

} // namespace Framework::UIHandler::Construct
