#include "gameplay/Managers/GameScreens/GameScreen.h"

#include "engine/scene/World.h"

namespace ZOR
{
GameScreen::~GameScreen()
{
    delete m_ownedObject;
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

void GameScreen::setOwnedObject(IRTTIObject* object)
{
    if (object == m_ownedObject)
        return;
    delete m_ownedObject;
    m_ownedObject = object;
}

void GameScreen::setInitializationParameters(GSInitializationParameters* parameters)
{
    if (parameters == m_initParameters)
        return;
    delete m_initParameters;
    m_initParameters = parameters;
}
} // namespace ZOR
