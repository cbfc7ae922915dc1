#include "gameplay/Managers/GameScreens/GameScreen.h"

#include "engine/scene/SceneConfigs.h"
#include "engine/scene/World.h"

namespace ZOR
{
GameScreen::~GameScreen()
{
    delete m_sceneConfig;
    delete m_initParameters;
}

void GameScreen::activateWorlds(bool active)
{
    if (World* world = getWorld())
        world->setActive(active);
}

void GameScreen::allowWorldsUpdate(bool allow)
{
    if (World* world = getWorld())
        world->setAllowUpdate(allow);
}

void GameScreen::setSceneConfig(SceneConfig* sceneConfig)
{
    if (sceneConfig == m_sceneConfig)
        return;
    delete m_sceneConfig;
    m_sceneConfig = sceneConfig;
}

void GameScreen::setInitializationParameters(GSInitializationParameters* parameters)
{
    if (parameters == m_initParameters)
        return;
    delete m_initParameters;
    m_initParameters = parameters;
}
} // namespace ZOR
