#include "gameplay/GameDataManager.h"

#include "gameplay/PersistentGameData.h"

namespace ZOR
{
GameDataManager* GameDataManager::s_instance = nullptr;

GameDataManager::~GameDataManager()
{
    delete m_universe;
    m_universe = nullptr;
    if (s_instance == this)
        s_instance = nullptr;
}

void GameDataManager::onEvent(Event*) {}

void GameDataManager::init()
{
    allocGameData();
}

void GameDataManager::clearUniverse()
{
    delete m_universe;
    m_universe = nullptr;
    allocGameData();
}

bool GameDataManager::loadUniverseFromArchive(ArchiveMemory*)
{
    return false;
}

bool GameDataManager::saveUniverseFromArchive(ArchiveMemory*)
{
    return false;
}

void GameDataManager::destroyInternal()
{
    delete m_universe;
    m_universe = nullptr;
}

void GameDataManager::setCurrentLevelName(const Path&) {}
} // namespace ZOR
