#include "appFramework/iOS/ApplicationFramework_iOS.h"

#include "adapters/GFXAdapter_OpenGLES2/GFXAdapter_OpenGLES2.h"
#include "adapters/SystemAdapter_iOS/SystemAdapter_iOS.h"
#include "core/file/FileServer.h"
#include "core/log/Log.h"
#include "core/system/Platform.h"
#include "core/thread/Synchronize.h"
#include "engine/AdaptersInterfaces/DeviceInfo.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/file/DlcManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"
#include "initFactory/InitFactory.h"

namespace ZOR
{
namespace
{
constexpr u32 PlatformBit_iOS = 0x400;
}

ApplicationFramework_iOS::ApplicationFramework_iOS()
{
    for (ZOR_THREAD_EVENT& event : m_events)
    {
        Synchronize::createEvent(&event, nullptr, true);
        Synchronize::resetEvent(&event);
    }
    m_eventsAlive = true;
}

ApplicationFramework_iOS::~ApplicationFramework_iOS()
{
    // The first event lives as long as the object; the other two go with
    // applyExit, or here when the engine never got that far.
    Synchronize::destroyEvent(&m_events[0]);
    if (m_eventsAlive)
    {
        Synchronize::destroyEvent(&m_events[1]);
        Synchronize::destroyEvent(&m_events[2]);
        m_eventsAlive = false;
    }
}

bool ApplicationFramework_iOS::preInit(CommandArgs& /*args*/)
{
    if (FileServer* fileServer = Singletons::m_this->m_fileServer)
        fileServer->rebuildCookDepot(Platform(Platform::IOS));
    return true;
}

void ApplicationFramework_iOS::initSystemAndGraphics(const String8& /*platform*/)
{
    Singletons& registry = *Singletons::m_this;
    if (XMLConfig* config = registry.m_config)
    {
        config->screenWidth = gDeviceInfo.defaultFrameBufferWidth;
        config->screenHeight = gDeviceInfo.defaultFrameBufferHeight;
    }
    if (InitFactory* factory = InitFactory::getInstance())
    {
        ZOR_LOG_INFO("[INIT] adapter GFXAdapter_OpenGLES2 mask 0x%X", PlatformBit_iOS);
        factory->Register(String8("GFXAdapter_OpenGLES2"), PlatformBit_iOS);
        ZOR_LOG_INFO("[INIT] adapter SystemAdapter_iOS mask 0x%X", PlatformBit_iOS);
        factory->Register(String8("SystemAdapter_iOS"), PlatformBit_iOS);
    }
    SystemAdapter* system = registry.m_systemAdapter;
    if (!system)
    {
        ZOR_LOG_ERROR("[INIT] no system adapter");
        return;
    }
    system->getDeviceInfo() = gDeviceInfo;
    system->setFrameworkEvent(getSystemEvent());
    // The factory's iOS module is SystemAdapter_iOS; a system adapter of
    // another class (put in the registry by a host or a test) has no
    // pre-initialisation.
    if (SystemAdapter_iOS* systemIOS = dynamic_cast<SystemAdapter_iOS*>(system))
        systemIOS->preinitialize();
}

void ApplicationFramework_iOS::display(f32 dt)
{
    if (closing)
        return;
    ApplicationFramework::display(dt);
}

void ApplicationFramework_iOS::beginDrawFrame()
{
    GFXAdapter_OpenGLES2::FlushAllPendingCreateUnlock();
    if (SystemAdapter_iOS* system = dynamic_cast<SystemAdapter_iOS*>(Singletons::m_this->m_systemAdapter))
        system->updateOniOSThtread();
}

void ApplicationFramework_iOS::endDrawFrame()
{
    if (DlcManager* dlc = Singletons::m_this->m_dlcManager)
        dlc->update();
}

bool ApplicationFramework_iOS::checkForExit()
{
    const Singletons& registry = *Singletons::m_this;
    if (registry.m_trcManager && registry.m_trcManager->getResetPowerLock() != 0)
        return false;
    return registry.m_systemAdapter && registry.m_systemAdapter->exitRequested();
}

void ApplicationFramework_iOS::applyExit()
{
    if (!m_eventsAlive)
        return;
    Synchronize::destroyEvent(&m_events[1]);
    Synchronize::destroyEvent(&m_events[2]);
    m_eventsAlive = false;
    if (SystemAdapter* system = Singletons::m_this->m_systemAdapter)
        system->setFrameworkEvent(nullptr);
}

bool ApplicationFramework_iOS::hasToFastExit() const
{
    return true;
}
} // namespace ZOR
