#include "adapters/Adapter_Savegame_iOS/Adapter_Savegame_iOS.h"

#include "core/log/Log.h"

namespace ZOR
{
void Adapter_Savegame_iOS::init()
{
    CheckiCloudAvailable();
}

void Adapter_Savegame_iOS::update()
{
    ++m_updateCount;
}

void Adapter_Savegame_iOS::CheckiCloudAvailable()
{
    ++m_cloudChecks;
    m_cloudAvailable = false;
    ZOR_LOG_INFO("[Adapter_Savegame_iOS] cloud container not available: saves stay local");
}
} // namespace ZOR
