#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
GameManager* GameManager::s_instance = nullptr;

GameManager::GameManager()
{
    s_instance = this;
    installSystemMessageHooks();
    installRewardHooks();
}

GameManager::~GameManager()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void GameManager::update(f32 dt)
{
    ++m_updateCount;
    m_lastUpdateDt = dt;
}

void GameManager::startFadeIn(const StringID&, bool) {}

void GameManager::startFadeOut(const StringID&, bool) {}
} // namespace ZOR
