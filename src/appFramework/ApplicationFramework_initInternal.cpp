// Adapter creation: the modules requested from the init factory, in order.

#include "appFramework/ApplicationFramework.h"

#include "core/log/Log.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/singleton/Singletons.h"
#include "initFactory/InitFactory.h"

namespace ZOR
{
namespace
{
ApplicationFramework::SystemMessageManagerCreator s_systemMessageManagerCreator = nullptr;

// Asks the factory for one module and logs the request.
void requestModule(const char* module, u32 mask)
{
    InitFactory* factory = InitFactory::getInstance();
    if (!factory)
        return;
    ZOR_LOG_INFO("[INIT] adapter %s mask 0x%X", module, mask);
    factory->Register(String8(module), mask);
}
} // namespace

void ApplicationFramework::setSystemMessageManagerCreator(SystemMessageManagerCreator creator)
{
    s_systemMessageManagerCreator = creator;
}

ApplicationFramework::SystemMessageManagerCreator ApplicationFramework::getSystemMessageManagerCreator()
{
    return s_systemMessageManagerCreator;
}

void ApplicationFramework::initInternal(const String8& platform, bool /*remote*/)
{
    InitFactory::create();

    requestModule("TCPAdapter_ZOR", 0xEE7);
    requestModule("NetworkServices", 0xF47);
    requestModule("FileManager_ZOR", 0xFF7);
    requestModule("RewardAdapter_win", 0x1);
    requestModule("RewardAdapter_x360", 0x2);
    requestModule("RewardAdapter_Durango", 0x100);
    requestModule("RewardAdapter_PS3", 0x4);
    requestModule("RewardAdapter_Orbis", 0x200);
    requestModule("RewardAdapter_iOS", 0x400);
    requestModule("Adapter_CrossPromotion_win", 0x1);
    requestModule("Adapter_CrossPromotion_Android", 0x800);
    requestModule("Adapter_CrossPromotion_iOS", 0x400);

    // The game's system-message manager takes the registry's slot directly
    // (the factory's own system-message module is not used). The game
    // registers its creator; the creator allocates with category 10.
    if (s_systemMessageManagerCreator)
    {
        if (TRCManagerAdapter* manager = s_systemMessageManagerCreator())
        {
            Singletons::m_this->m_trcManager = manager;
            ZOR_LOG_INFO("[INIT] system-message manager created by the game");
        }
    }

    initSystemAndGraphics(platform);

    requestModule("Adapter_Savegame", 0xFF7);
    requestModule("Adapter_WWISE", 0xFD7);
}
} // namespace ZOR
