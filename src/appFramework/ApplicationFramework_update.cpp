// The frame: ApplicationFramework::updateOnce and the frame timing.

#include "appFramework/ApplicationFramework.h"

#include "core/thread/Thread.h"
#include "core/thread/ThreadManager.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/Adapter_Savegame.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/RewardAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/AdaptersInterfaces/VideoAdapter.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/UI/ContextIconsManager.h"
#include "engine/animation/AnimManager.h"
#include "engine/boot/BootLoader.h"
#include "engine/display/View.h"
#include "engine/networkservices/NetworkServices.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"
#include "engine/sound/MetronomeManager.h"
#include "engine/subtitles/SubtitlesManager.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/CheatManager.h"
#include "gameplay/GameInterface.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
i64 readPerformanceFrequency()
{
    i64 frequency = 0;
    if (SystemAdapter* system = Singletons::m_this->m_systemAdapter)
        system->queryPerformanceFrequency(&frequency);
    else
        frequency = SystemAdapter::readClockFrequency();
    return frequency;
}

i64 readPerformanceCounter()
{
    i64 counter = 0;
    if (SystemAdapter* system = Singletons::m_this->m_systemAdapter)
        system->queryPerformanceCounter(&counter);
    else
        counter = SystemAdapter::readClockCounter();
    return counter;
}

AnimManager* animManager()
{
    return Singletons::m_this->m_animManager;
}
} // namespace

bool ApplicationFramework::updateOnce()
{
    return updateOnceInternal();
}

void ApplicationFramework::preUpdate()
{
    timingPreUpdate();
}

void ApplicationFramework::update_startFrame()
{
    Singletons& registry = *Singletons::m_this;
    ThreadSettings::threadStartFrame();
    if (registry.m_systemAdapter)
        registry.m_systemAdapter->getTime(registry.m_frameTimeStamp);
    registry.advanceFrameCounters();
    if (registry.m_worldManager)
        registry.m_worldManager->startFrame();
}

void ApplicationFramework::update_network()
{
    if (NetworkServices* network = Singletons::m_this->m_networkServices)
        network->update();
}

void ApplicationFramework::update_gameUpdate(f32 dt, f32 dt2)
{
    Singletons& registry = *Singletons::m_this;
    if (registry.m_contextIconsManager)
        registry.m_contextIconsManager->update();
    if (registry.m_cheatManager)
        registry.m_cheatManager->update(dt);
    if (SubtitlesManager* subtitles = SubtitlesManager::_instance)
        subtitles->update(dt);
    GameInterface* game = registry.m_gameInterface;
    if (game)
        game->preWorldUpdate(dt);
    if (registry.m_worldManager)
        registry.m_worldManager->update(dt);
    if (game)
        game->postWorldUpdate(dt2);
    if (registry.m_inputAdapter)
        registry.m_inputAdapter->getTouchSurfacesManager().postUpdate();
    if (game)
        game->updateViewsBehavior(dt);
}

void ApplicationFramework::update_Metronome(f32 dt)
{
    Singletons& registry = *Singletons::m_this;
    MetronomeManager* metronomes = registry.m_metronomeManager;
    if (!metronomes)
        return;
    const CheatManager* cheats = registry.m_cheatManager;
    const bool paused = cheats && cheats->isPaused();
    const bool singleStep = cheats && cheats->isSingleStep();
    if (!singleStep)
    {
        if (!paused)
            metronomes->updateFromDT(dt, MetronomeType_Default);
        return;
    }
    // One logic step, even for a paused metronome.
    const f32 step = registry.m_logicDT;
    if (metronomes->isPaused(MetronomeType_Default))
    {
        metronomes->resume(MetronomeType_Default);
        metronomes->updateFromDT(step, MetronomeType_Default);
        metronomes->pause(MetronomeType_Default);
    }
    else
    {
        metronomes->updateFromDT(step, MetronomeType_Default);
    }
}

bool ApplicationFramework::updateOnceInternal()
{
    Singletons& registry = *Singletons::m_this;

    // 1. Boot process and timing.
    timingAdjustParameters();
    BootLoader::update();
    timingUpdateOnceInternal();

    // 2. Threads. The thread manager may be absent (registry not initialised,
    // or its creation failed): then there is nothing to check.
    if (ThreadManager* threads = registry.m_threadManager)
        threads->CheckActiveThreads();

    // 3-4. View lists, system poll.
    allocateViewLists();
    bool allowed = false;
    if (SystemAdapter* system = registry.m_systemAdapter)
    {
        system->update(false);
        allowed = system->gameUpdateAllowed();
    }

    if (allowed)
    {
        // 5.1 The logic advances by the fixed step whatever the measured period.
        registry.computeLogicDT();
        registry.m_logicDT = LogicStep;
        registry.m_totalLogicTime += LogicStep;

        // 5.2 The frame step: paused (without single step) gives 0, then the
        // cheat time scale and the game's speed factor.
        CheatManager* cheats = registry.m_cheatManager;
        f32 dt = LogicStep;
        if (cheats)
        {
            if (cheats->isPaused() && !cheats->isSingleStep())
                dt = 0.0f;
            dt *= cheats->getTimeScale();
        }
        if (GameManager::s_instance)
            dt *= GameManager::s_instance->getSpeedFactor();

        // 5.3-5.9
        update_startFrame();
        if (registry.m_inputAdapter)
            registry.m_inputAdapter->getTouchSurfacesManager().update();
        if (GameManager::s_instance)
            GameManager::s_instance->update(dt);
        if (registry.m_inputManager)
            registry.m_inputManager->update();
        update_network();
        update_gameUpdate(dt, dt);
        platform_check(dt);

        // 5.10-5.12
        update_Metronome(registry.m_logicDT);
        if (cheats)
            cheats->setSingleStep(false);
        if (AnimManager* anims = animManager())
            anims->synchronize();
        if (registry.m_audioAdapter)
            registry.m_audioAdapter->update(dt);

        // 5.13 Display and present, unless the system adapter skips this frame.
        View* const previousView = View::m_currentView;
        SystemAdapter* system = registry.m_systemAdapter;
        if (system && !system->getSkipDisplay())
        {
            display(dt);
            if (!system->getSkipDisplay())
                present();
        }
        if (system)
            system->setSkipDisplay(false);
        setCurrentView(previousView);

        // 5.14 End of frame.
        if (registry.m_worldManager)
            registry.m_worldManager->endFrame();
        if (registry.m_resourceManager)
            registry.m_resourceManager->synchronize();
        if (registry.m_templateDatabase && registry.m_templateDatabase->updateCleanUnusedTemplates() &&
            registry.m_worldManager)
            registry.m_worldManager->requestCleanTemplateDatabase();

        // 5.15-5.21 End-of-frame services.
        const XMLConfig* config = registry.m_config;
        if (registry.m_trcManager)
            registry.m_trcManager->update(dt);
        if (registry.m_rewardAdapter && config && config->rewardsEnabled)
            registry.m_rewardAdapter->update();
        if (VideoAdapter* video = VideoAdapter::_instance)
            video->update(dt);
        if (registry.m_savegameAdapter && config && config->saveEnabled)
            registry.m_savegameAdapter->update();
        if (GameManager::s_instance)
            GameManager::s_instance->waitCheckpointSceneOperation();
        if (registry.m_gfxAdapter)
            registry.m_gfxAdapter->doScreenCapture();
        if (registry.m_inputAdapter)
            registry.m_inputAdapter->dispatchEventsToListeners();
    }

    // 6-9.
    releaseViewLists();
    const bool exit = checkForExit();
    if (!allowed && !exit)
    {
        // The game is held: network services and animation loading go on.
        update_network();
        if (AnimManager* anims = animManager())
            anims->synchronize();
    }
    return exit;
}

void ApplicationFramework::timingPreUpdate()
{
    Singletons& registry = *Singletons::m_this;
    counterFrequency = readPerformanceFrequency();
    ticksPerSecond = counterFrequency;
    startCounter = readPerformanceCounter();
    registry.m_startCounter = startCounter;
    nextFrameDeadline = startCounter;
    lastCounter = startCounter;
    loopRate = registry.m_appLoopFPS;
    // The integer part of the rate, unsigned. A rate from the "fps" option
    // that is negative, not a number or beyond 32 bits has none (converting
    // it would be undefined): no period then.
    const bool rateFits = loopRate >= 1.0f && loopRate < 4294967296.0f;
    const u32 rate = rateFits ? static_cast<u32>(loopRate) : 0u;
    framePeriod = rate != 0 ? counterFrequency / static_cast<i64>(rate) : 0;
    resyncThreshold = 2 * framePeriod;
    averageFramePeriod = 0.0f;
    sampleSum = 0;
    sampleIndex = 0;
    sampleCount = 0;
    recomputeCountdown = TimingRecomputeFrames;
}

void ApplicationFramework::timingUpdateOnceInternal()
{
    Singletons& registry = *Singletons::m_this;
    const i64 now = readPerformanceCounter();
    currentCounter = now;

    if (now - nextFrameDeadline >= resyncThreshold)
        nextFrameDeadline = now;
    nextFrameDeadline += framePeriod;

    // A long gap (a pause, a breakpoint) counts as one period.
    i64 delta = now - lastCounter;
    lastCounter = now;
    if (delta > 4 * framePeriod)
        delta = framePeriod;

    // Each sample is a 64th of its period, so the ring's sum is the average.
    const i64 sample = delta >> 6;
    if (sampleCount < TimingSampleCount)
    {
        samples[sampleCount] = sample;
        sampleSum += sample;
        ++sampleCount;
    }
    else
    {
        sampleSum -= samples[sampleIndex];
        samples[sampleIndex] = sample;
        sampleSum += sample;
        if (ticksPerSecond != 0)
            averageFramePeriod = static_cast<f32>(static_cast<f64>(sampleSum) / static_cast<f64>(ticksPerSecond));
        sampleIndex = (sampleIndex + 1) % TimingSampleCount;
    }

    // The running sum is rebuilt from the ring now and then, so no drift
    // builds up.
    if (--recomputeCountdown == 0)
    {
        sampleSum = 0;
        for (i64 value : samples)
            sampleSum += value;
        recomputeCountdown = TimingRecomputeFrames;
    }

    registry.m_referenceFrameTime = averageFramePeriod != 0.0f ? averageFramePeriod : registry.m_appLoopDT;
}
} // namespace ZOR
