#include "LKF/Basic/GameScreens/LKF_GameScreen.h"

#include "LKF/Basic/LKF_GameManager.h"

namespace ZOR
{
LKF_GSInitializationParameters* LKF_GSInitializationParameters::clone() const
{
    LKF_GSInitializationParameters* copy = new (s_objectMemoryCategory) LKF_GSInitializationParameters();
    if (copy != nullptr)
    {
        copy->m_mapPath = m_mapPath;
        copy->m_mapArgument = m_mapArgument;
    }
    return copy;
}

LKF_GSLoading_InitializationParameters* LKF_GSLoading_InitializationParameters::clone() const
{
    LKF_GSLoading_InitializationParameters* copy =
        new (s_objectMemoryCategory) LKF_GSLoading_InitializationParameters();
    if (copy != nullptr)
    {
        copy->m_mapPath = m_mapPath;
        copy->m_mapArgument = m_mapArgument;
        copy->m_nextMapPath = m_nextMapPath;
        copy->m_flag = m_flag;
    }
    return copy;
}

void LKF_GameScreen::activate()
{
    m_activateRequested = true;
    m_ready = false;
}

void LKF_GameScreen::requestGoToCredits()
{
    m_backToMainMenuRequest = 2;
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->setCreditsRequested(true);
}

void LKF_GameScreen::requestGoToArtWorkMenu()
{
    m_backToMainMenuRequest = 2;
    if (LKF_GameManager* manager = LKF_GameManager::getInstance())
        manager->setArtworksRequested(true);
}
} // namespace ZOR
