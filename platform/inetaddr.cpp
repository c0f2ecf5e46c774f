/*
 * Passes IPv4 text to inet_addr, answering a null pointer itself with INADDR_NONE.
 */
#include "platform/inetaddr.h"

#include <arpa/inet.h>

namespace Platform {

std::uint32_t InetAddr(const char* text)
{
    if (text == nullptr)
        return INADDR_NONE;
    return static_cast<std::uint32_t>(::inet_addr(text));
}

} // namespace Platform
