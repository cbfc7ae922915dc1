// The engine manager's behaviour for the fade, sequence, pause, skip and
// input operations of the game's manager. LKF_GameManager_Fades.cpp,
// LKF_GameManager_Pause.cpp and LKF_GameManager_Input.cpp take them over and
// remove this file.

#include "LKF/Basic/LKF_GameManager.h"

namespace ZOR
{
bool LKF_GameManager::canPause() const
{
    return GameManager::canPause();
}

void LKF_GameManager::SkipCine_SetAvailable(bool available)
{
    m_skipCineAvailable = available;
}

void LKF_GameManager::SkipCine_SetReady(bool ready)
{
    m_skipCineReady = ready;
}

bool LKF_GameManager::SkipCine_IsOrdered() const
{
    return GameManager::SkipCine_IsOrdered();
}

void LKF_GameManager::ReportCinePlaying(bool playing)
{
    GameManager::ReportCinePlaying(playing);
}

void LKF_GameManager::SkipCine_Reset()
{
    m_skipCineTimer = 0.0f;
    m_skipCineReady = false;
}

void LKF_GameManager::startFadeIn(const StringID& fadeId, bool instant)
{
    GameManager::startFadeIn(fadeId, instant);
}

void LKF_GameManager::startFadeOut(const StringID& fadeId, bool instant)
{
    GameManager::startFadeOut(fadeId, instant);
}

bool LKF_GameManager::isFadeValid(const StringID& fadeId) const
{
    return GameManager::isFadeValid(fadeId);
}

f32 LKF_GameManager::getFadeDuration(const StringID& fadeId) const
{
    return GameManager::getFadeDuration(fadeId);
}

f32 LKF_GameManager::getFadeOutProgress() const
{
    return GameManager::getFadeOutProgress();
}

bool LKF_GameManager::areFadeFinished() const
{
    return GameManager::areFadeFinished();
}

bool LKF_GameManager::areFadeInProgress() const
{
    return GameManager::areFadeInProgress();
}

bool LKF_GameManager::areFadeOutInProgress() const
{
    return GameManager::areFadeOutInProgress();
}

bool LKF_GameManager::isFadeInFinished() const
{
    return GameManager::isFadeInFinished();
}

bool LKF_GameManager::isFadeOutFinished() const
{
    return GameManager::isFadeOutFinished();
}

bool LKF_GameManager::pause(GamePauseLevel level, bool showMenu, u32 owner)
{
    return GameManager::pause(level, showMenu, owner);
}

bool LKF_GameManager::resume(GamePauseLevel level, bool hideMenu, u32 owner)
{
    return GameManager::resume(level, hideMenu, owner);
}

void LKF_GameManager::updateSequences(f32 dt)
{
    (void)dt;
}

void LKF_GameManager::stopAllSequences(bool aborted)
{
    (void)aborted;
    m_playingSequenceCount = 0;
}

bool LKF_GameManager::allowSubtitles()
{
    return true;
}

void LKF_GameManager::Receive(const TouchDataList& touches)
{
    m_touches = touches;
    m_touchesReceived = false;
}

void LKF_GameManager::Receive(u32 controller, f32 value, const StringID& action)
{
    (void)controller, (void)value, (void)action;
}

bool LKF_GameManager::UI_UpdateSelectionMap(f32 dt)
{
    (void)dt;
    return false;
}

void LKF_GameManager::changeScreenshotFacebookState(bool inMenu, bool allowed)
{
    (void)inMenu, (void)allowed;
}

void LKF_GameManager::UI_DisplayYButtons() {}

void LKF_GameManager::padRumble(u32 kind)
{
    (void)kind;
}

void LKF_GameManager::setIsInBDMode(bool inBDMode)
{
    m_isInBDMode = inBDMode;
}
} // namespace ZOR
