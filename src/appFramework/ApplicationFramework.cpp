#include "appFramework/ApplicationFramework.h"

#include "core/archive/Versioning.h"
#include "core/log/Log.h"
#include "core/memory/slotAllocatorManager.h"
#include "core/string/String8.h"
#include "core/system/CommandArgs.h"
#include "core/thread/Synchronize.h"
#include "core/thread/Thread.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/file/DlcManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"

namespace ZOR
{
namespace
{
constexpr u32 LanguageNone = 18;

// The boot-loading steps, called by index by the boot loader.
bool StartLoadingSequence()
{
    return true;
}

bool WaitSequenceEnd()
{
    return true;
}

bool InitResources()
{
    return true;
}

bool StartMenusLoading()
{
    if (Singletons::m_this->m_menuManager)
        Singletons::m_this->m_menuManager->loadMenus();
    return true;
}

bool ExecuteMapArg()
{
    return true;
}

using BootStep = bool (*)();
constexpr BootStep s_bootSteps[5] = {StartLoadingSequence, WaitSequenceEnd, InitResources, StartMenusLoading,
                                     ExecuteMapArg};
constexpr const char* s_bootStepNames[5] = {"StartLoadingSequence", "WaitSequenceEnd", "InitResources",
                                            "StartMenusLoading", "ExecuteMapArg"};
} // namespace

ApplicationFramework::ApplicationFramework()
{
    // The constructing thread is the main thread: engine thread 0, owner of the
    // graphics context, and the first user of strings.
    ThreadInfo::registerThreadEngineIndex(0);
    ThreadInfo::m_graphicThreadId = Synchronize::getCurrentThreadId();
    String8::createThreadsData();
}

ApplicationFramework::~ApplicationFramework()
{
    slotAllocatorManager::destroy();
}

bool ApplicationFramework::ToMapBootProcess(u32 step)
{
    if (step >= 5)
        return false;
    ZOR_LOG_INFO("[BOOT] step %u: %s", step, s_bootStepNames[step]);
    return s_bootSteps[step]();
}

String8 ApplicationFramework::getVersion() const
{
    return buildVersionText(Versioning::getEngineVersion(), getTag());
}

String8 ApplicationFramework::buildVersionText(u32 engineVersion, const String8& tag)
{
    String8 text(" - BETA");
    if (engineVersion != 0)
        text.setTextFormat(" - CL %u", engineVersion);
    text += " (";
    text += tag;
    text += ")";
    return text;
}

String8 ApplicationFramework::getTag() const
{
    return String8("LKF");
}

bool ApplicationFramework::preInit(CommandArgs& /*args*/)
{
    return true;
}

void ApplicationFramework::postInit()
{
    Singletons& registry = *Singletons::m_this;
    if (registry.m_trcManager)
        registry.m_trcManager->onFirstTRCFrame();
    if (registry.m_dlcManager)
        registry.m_dlcManager->startEnumeration();
}

void ApplicationFramework::applyExit() {}

void ApplicationFramework::prepareExit() {}

bool ApplicationFramework::checkForExit()
{
    return false;
}

void ApplicationFramework::overrideConfigFiles(CommandArgs& /*args*/) {}

void ApplicationFramework::platform_check(f32 /*dt*/) {}

void ApplicationFramework::initCheck() {}

u32 ApplicationFramework::getForceLanguage(const CommandArgs& args)
{
    const XMLConfig* config = Singletons::m_this->m_config;
    u32 language = config ? config->defaultLanguage : LanguageNone;
    String8 value;
    if (!args.find(String8("language"), value))
        return language;
    const u32 named = static_cast<u32>(SystemAdapter::stringToLanguage(value));
    if (named != LanguageNone)
        return named;
    // A number: accepted from 0 to 18 (compared unsigned, so negative values
    // are refused too).
    const u32 number = static_cast<u32>(value.atoi32());
    return number <= LanguageNone ? number : LanguageNone;
}

void ApplicationFramework::initUpdateStep() {}

void ApplicationFramework::registerWindow(const String8& /*title*/) {}

void ApplicationFramework::setDataRoot(const String8& /*root*/) {}

void ApplicationFramework::privateDestroy() {}

bool ApplicationFramework::hasToFastExit() const
{
    return false;
}

void ApplicationFramework::initSystemAndGraphics(const String8& /*platform*/) {}
} // namespace ZOR
