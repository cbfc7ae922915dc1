#pragma once

#include "engine/networkservices/NetworkServices.h"

// Network services of the iOS build (created by the init factory). The
// online modules it drives come with the online layer.

namespace ZOR
{
class NetworkServices_iOS : public NetworkServices
{
public:
    NetworkServices_iOS() = default;
    ~NetworkServices_iOS() override = default;
};
} // namespace ZOR
