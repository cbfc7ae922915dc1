#include "online/onlineServer/NetworkModule.h"

#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"

namespace ZOR::online
{
namespace
{
int networkModuleConnectionType()
{
    Singletons* registry = Singletons::m_this;
    return registry && registry->m_systemAdapter ? registry->m_systemAdapter->getCurrentNetworkConnectionType() : 0;
}
} // namespace

void NetworkModule::init()
{
    Module::init();
    if (networkModuleConnectionType() != 0)
        setState(State_Connected);
}

void NetworkModule::update()
{
    const int type = networkModuleConnectionType();
    if (m_state == State_Connected && type == 0)
        setState(State_Disconnecting);
    else if (m_state == State_Disconnected && type != 0)
        setState(State_Connecting);
    Module::update();
}

String8 LoginModule::getUserDebugName() const
{
    Singletons* registry = Singletons::m_this;
    if (registry && registry->m_config && !registry->m_config->nimbrelUserName.isEmpty())
        return registry->m_config->nimbrelUserName;
    return getUserDebugNamePlatform();
}
} // namespace ZOR::online
