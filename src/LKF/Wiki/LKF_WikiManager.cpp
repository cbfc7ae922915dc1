#include "LKF/Wiki/LKF_WikiManager.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "core/memory/Memory.h"
#include "engine/actors/Actor.h"

namespace ZOR
{
LKF_WikiManager* LKF_WikiManager::s_instance = nullptr;

void LKF_WikiManager::create()
{
    s_instance = new (MemoryId::mId_System) LKF_WikiManager();
}

LKF_WikiManager::~LKF_WikiManager()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void LKF_WikiManager::init()
{
    start(LKF_EventWikiTouch::GetClassCRCStatic());
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    const LKF_GameManagerConfig_Template* config = game != nullptr ? game->getGameConfig() : nullptr;
    m_iconVisibleTime = config != nullptr ? config->m_wikiIconVisibleTime : 5.0f;
    ResetWiki();
}

void LKF_WikiManager::Update(f32 dt)
{
    updateClosing();
    if (m_iconTimer > 0.0f)
        m_iconTimer = m_iconTimer > dt ? m_iconTimer - dt : 0.0f;
}

void LKF_WikiManager::ResetWiki()
{
    close(false);
    m_iconTimer = 0.0f;
    m_shortcutOpen = false;
}

void LKF_WikiManager::onUnloadRessources()
{
    m_closeBounds.clear();
    m_iconBounds.clear();
    m_shortcutBounds.clear();
    m_linkBounds.clear();
}

void LKF_WikiManager::onEvent(Event* event)
{
    if (event == nullptr || !event->IsClassCRC(LKF_EventWikiTouch::GetClassCRCStatic()))
        return;
    const auto* touch = static_cast<const LKF_EventWikiTouch*>(event);
    if (touch->getClose() || isOpen())
        close(true);
    else
        open(false);
}

void LKF_WikiManager::ShortcutCollectibleForMenu_SetActorRef(const ActorRef& actor)
{
    if (actor == m_menuShortcutActor)
        return;
    m_menuShortcutActor = actor;
    if (Actor* shown = m_menuShortcutActor.getActor())
        shown->setEnabled(true);
}

void LKF_WikiManager::ShortcutCollectibleForMenu_Refresh()
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    if (game != nullptr && game->getMenuState() == LKF_GameManager::MenuState_MapOpen &&
        !game->getSelectedMap().isEmpty())
        m_currentMapPath = game->getSelectedMap();
}

void LKF_WikiManager::addItem(const WikiItem& item)
{
    MapLists& lists = m_mapLists[item.m_mapPath.getStringID()];
    (item.m_isCollectible ? lists.m_collectibles : lists.m_historic).push_back(item);
}

const WikiItem* LKF_WikiManager::getCollectibleItem(const Path& map, u32 index) const
{
    const auto found = m_mapLists.find(map.getStringID());
    if (found == m_mapLists.end() || index >= found->second.m_collectibles.size())
        return nullptr;
    return &found->second.m_collectibles[index];
}

void LKF_WikiManager::getMenuMap_WikiCount(const Path& map, u32& historicCount, u32& collectibleCount) const
{
    historicCount = 0;
    collectibleCount = 0;
    const auto found = m_mapLists.find(map.getStringID());
    if (found == m_mapLists.end())
        return;
    historicCount = found->second.m_historic.size();
    collectibleCount = found->second.m_collectibles.size();
}

void LKF_WikiManager::setIconIsVisible(bool visible)
{
    m_iconTimer = visible ? m_iconVisibleTime : 0.0f;
}
} // namespace ZOR
