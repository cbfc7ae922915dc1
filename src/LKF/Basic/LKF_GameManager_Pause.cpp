// Pause levels, game sequences and the cinematic skip of the game's manager.

#include "LKF/Basic/GameSequences/LKF_GameSequenceBase.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/CharactersDiaries/LKF_CharDiaManager.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/TRCManagerAdapter.h"
#include "engine/UI/UIMenu.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventShow.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/Managers/PadRumbleManager.h"

namespace ZOR
{
namespace
{
using GameManagerServices::menuManager;
using GameManagerServices::padConnected;

constexpr f32 SkipPromptDuration = 2.0f;
constexpr u32 SkipMenuId = 0x934435D3u;
constexpr u32 SkipTextId = 0x17CBB3AEu;
constexpr u32 SkipTextWithPad = 498;
constexpr u32 SkipTextWithoutPad = 2328;
constexpr f32 LoadingIconFade = 0.1f;

} // namespace

// ---- pause

void LKF_GameManager::stopMainPadRumble() const
{
    if (PadRumbleManager* rumble = PadRumbleManager::s_instance)
    {
        if (m_mainControllerId != 0xFFFFFFFFu)
            rumble->stopRumble(m_mainControllerId);
    }
}

bool LKF_GameManager::pausesAudioAtLevel(u32 level) const
{
    return level >= 2 && !m_mapLoadRequested;
}

bool LKF_GameManager::canPause() const
{
    return !areFadeInProgress() && GameManager::canPause();
}

bool LKF_GameManager::pause(GamePauseLevel level, bool showMenu, u32 owner)
{
    stopMainPadRumble();
    if (!canPushPauseLevel(level))
        return false;
    const LKF_CharDiaManager* diary = LKF_CharDiaManager::s_instance;
    m_diaryWasOpen = diary != nullptr && diary->hasOpenPage();
    if (showMenu)
        displayPauseMenu(true);
    pushPauseLevel(level, owner);
    if (GFXAdapter* gfx = GFXAdapter::getptr())
        gfx->setPaused(true);
    pauseAudioForLevel(static_cast<u32>(level), true);
    if (static_cast<i32>(level) >= 2)
    {
        pauseGameMetronome();
        // A screenshot taken in the pause menu shows the level as it was.
        GFXAdapter* gfx = GFXAdapter::getptr();
        if (gfx != nullptr && getCurrentGameScreenClassId().getId() == GS_GameplayClassId)
            gfx->setScreenshotName("ScreenshotNormal");
    }
    return true;
}

bool LKF_GameManager::resume(GamePauseLevel level, bool hideMenu, u32 owner)
{
    if (!m_pauseLevels.empty())
        m_diaryWasOpen = true;
    if (!canPopPauseLevel(level, owner))
        return false;
    popPauseLevel();
    if (GFXAdapter* gfx = GFXAdapter::getptr())
        gfx->setPaused(false);
    pauseAudioForLevel(static_cast<u32>(level), false);
    if ((hideMenu || m_pauseLevels.empty()) && isPauseMenuDisplayed())
        displayPauseMenu(false);
    return applyTopPauseLevel();
}

bool LKF_GameManager::allowSubtitles()
{
    const GameManager* game = GameManager::s_instance;
    if (game != nullptr && game->isPaused())
        return false;
    const TRCManagerAdapter* messages = TRCManagerAdapter::getptr();
    return messages == nullptr || !messages->isDisplayingError();
}

// ---- sequences

bool LKF_GameManager::isSequencePlaying(const LKF_GameSequenceBase* sequence) const
{
    for (u32 i = 0; i < m_playingSequenceCount; ++i)
    {
        if (m_playingSequences[i] == sequence)
            return true;
    }
    return false;
}

u32 LKF_GameManager::playSequence(LKF_GameSequenceBase* sequence)
{
    sequence->start();
    for (u32 i = 0; i < m_playingSequenceCount; ++i)
    {
        if (m_playingSequences[i] == sequence)
            return i;
    }
    if (m_playingSequenceCount == MaxPlayingSequences)
    {
        m_playingSequences[0]->stop();
        m_playingSequences[0] = m_playingSequences[MaxPlayingSequences - 1];
        --m_playingSequenceCount;
    }
    m_playingSequences[m_playingSequenceCount] = sequence;
    return m_playingSequenceCount++;
}

void LKF_GameManager::updateSequences(f32 dt)
{
    u32 i = 0;
    while (i < m_playingSequenceCount)
    {
        LKF_GameSequenceBase* sequence = m_playingSequences[i];
        if (isPaused() && sequence->isSensitiveToPause())
        {
            ++i;
            continue;
        }
        sequence->update(dt);
        // The update may have changed the list: only a sequence still in
        // its place leaves it.
        if (i < m_playingSequenceCount && m_playingSequences[i] == sequence && sequence->isFinished())
        {
            for (u32 j = i + 1; j < m_playingSequenceCount; ++j)
                m_playingSequences[j - 1] = m_playingSequences[j];
            m_playingSequences[--m_playingSequenceCount] = nullptr;
            continue;
        }
        ++i;
    }
}

void LKF_GameManager::stopAllSequences(bool aborted)
{
    // Taken off the list first: a stopping sequence may ask the manager.
    LKF_GameSequenceBase* stopping[MaxPlayingSequences] = {};
    const u32 count = m_playingSequenceCount;
    for (u32 i = 0; i < count; ++i)
    {
        stopping[i] = m_playingSequences[i];
        m_playingSequences[i] = nullptr;
    }
    m_playingSequenceCount = 0;
    for (u32 i = 0; i < count; ++i)
    {
        stopping[i]->setAborted(aborted);
        stopping[i]->stop();
    }
}

bool LKF_GameManager::isSequenceCanPause() const
{
    for (u32 i = 0; i < m_playingSequenceCount; ++i)
    {
        if (m_playingSequences[i]->canPause())
            return true;
    }
    return false;
}

bool LKF_GameManager::isSequenceAllowPause() const
{
    for (u32 i = 0; i < m_playingSequenceCount; ++i)
    {
        if (!m_playingSequences[i]->allowPause())
            return false;
    }
    return true;
}

bool LKF_GameManager::isSequenceAllowTRCMsg() const
{
    for (u32 i = 0; i < m_playingSequenceCount; ++i)
    {
        if (m_playingSequences[i]->allowTRCMsg())
            return true;
    }
    return false;
}

// ---- cinematic skip and loading icon

void LKF_GameManager::SkipCine_SetAvailable(bool available)
{
    if (available == m_skipCineAvailable)
        return;
    m_skipCineAvailable = available;
    if (!available)
    {
        m_skipCineReady = false;
        SkipCine_Reset();
    }
}

void LKF_GameManager::SkipCine_SetReady(bool ready)
{
    m_skipCineReady = ready;
}

void LKF_GameManager::hideSkipMenu()
{
    UIMenuManager* menus = menuManager();
    if (m_skipCineMenu == nullptr || menus == nullptr)
        return;
    if (m_skipCineMenu->getIsDisplay())
    {
        m_skipCineMenu->resetValidateState();
        menus->hideUIMenu(m_skipCineMenu);
    }
}

void LKF_GameManager::SkipCine_Trigger()
{
    if (!m_skipCineAvailable || isPaused())
        return;
    m_skipCineTimer = SkipPromptDuration;
    if (!m_skipCineReady)
    {
        hideSkipMenu();
        enableLoadingIcon();
        return;
    }
    if (UIMenuManager* menus = menuManager())
    {
        m_skipCineMenu = menus->showUIMenu(StringID(SkipMenuId));
        if (m_skipCineMenu != nullptr)
        {
            if (auto* text = dynamic_cast<UIComponent*>(m_skipCineMenu->getChildComponent(StringID(SkipTextId), true)))
            {
                text->setLoc(LocalisationId(padConnected() ? SkipTextWithPad : SkipTextWithoutPad));
                menus->m_padCursorItem = text;
            }
            m_skipCineMenu->setListeningControllerId(static_cast<i32>(m_mainControllerId));
        }
    }
    disableLoadingIcon();
}

bool LKF_GameManager::SkipCine_IsOrdered() const
{
    const XMLConfig* config = Singletons::m_this != nullptr ? Singletons::m_this->m_config : nullptr;
    if (config != nullptr && config->autoSkipCinematics)
        return true;
    return m_skipCineMenu != nullptr && m_skipCineMenu->getIsDisplay() && m_skipCineMenu->getValidateItem() != nullptr;
}

void LKF_GameManager::SkipCine_Reset()
{
    m_skipCineTimer = 0.0f;
    hideSkipMenu();
    disableLoadingIcon();
}

void LKF_GameManager::ReportCinePlaying(ActorRef cinematic, bool playing)
{
    InputAdapter* input = InputAdapter::getptr();
    if (playing)
    {
        m_playingCinematic = cinematic;
        if (input != nullptr)
            input->setRumbleDimmer(false);
        return;
    }
    if (m_playingCinematic == cinematic)
    {
        m_playingCinematic = ActorRef();
        if (input != nullptr)
            input->setRumbleDimmer(true);
    }
}

void LKF_GameManager::enableLoadingIcon()
{
    if (Actor* icon = m_loadingIcon.getActor())
    {
        EventShow show(1.0f, LoadingIconFade);
        icon->onEvent(&show);
    }
}

void LKF_GameManager::disableLoadingIcon()
{
    if (Actor* icon = m_loadingIcon.getActor())
    {
        EventShow show(0.0f, LoadingIconFade);
        icon->onEvent(&show);
    }
}
} // namespace ZOR
