#include "LKF/GPE/Letter.h"

#include <cmath>

#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameStatsManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_PersistentGameData.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "LKF/Wiki/WikiItem.h"
#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/Camera.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/display/View.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
const StringID Sound_Letter(0x9BE92F96u);
const StringID Sound_Found(0x85AC84E7u);
const StringID Stat_Collected(0x4719A6EEu);
constexpr f32 DisplayedTime = 2.0f;
constexpr f32 HidingTime = 1.0f;
// The dog hint: the player within this depth of the letter, the order's
// value, and the timer after a hint (the next one comes 15 s later).
constexpr f32 HintDepthRange = 1.0f;
constexpr f32 HintOrderValue = 5.0f;
constexpr f32 HintRearm = -15.0f;
// Item type of a letter that keeps its picture once read.
constexpr u32 ItemType_KeepsPicture = 4;
} // namespace

void LKF_Letter::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent");
    LKF_InteractiveGenComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent");
    serializer->Serialize("hasVoice", m_hasVoice);
    serializer->Serialize("doneTag", m_doneTag);
    serializer->Serialize("reservedValue", m_reservedValue);
    serializer->Serialize("wikiEntry", m_wikiEntry);
    serializer->Serialize("collectibleIndex", m_collectibleIndex);
    serializer->Serialize("hintEnabled", m_hintEnabled);
    serializer->Serialize("hintDelay", m_hintDelay);
    serializer->Serialize("displayDelay", m_displayDelay);
    // Two obsolete text ids, written as -1 and dropped when read.
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
    {
        u32 obsolete[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
        serializer->Serialize("obsoleteText1", obsolete[0]);
        serializer->Serialize("obsoleteText2", obsolete[1]);
    }
    serializer->endMeetsConditionFlags();
}

void LKF_Letter_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent_Template");
    LKF_InteractiveGenComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent_Template");
    serializer->Serialize("wikiDelay", m_wikiDelay);
    serializer->Serialize("reservedFloat", m_reservedFloat);
    serializer->Serialize("reservedFlag", m_reservedFlag);
    serializer->Serialize("reservedSize1", m_reservedSize1);
    serializer->Serialize("reservedSize2", m_reservedSize2);
}

// ---- answers

bool LKF_Letter::isLetterVisible() const
{
    return m_picture != nullptr && m_picture->getAlpha() != 0.0f;
}

bool LKF_Letter::checkIfActorHasBeenCollected(const Path& mapPath) const
{
    Path path = mapPath;
    if (path.isEmpty())
    {
        const LKF_GameManager* game = LKF_GameManager::getInstance();
        if (game == nullptr)
            return false;
        path = game->getCurrentMapPath();
    }
    // The item among the map's collectibles, else among those of the map it
    // is associated with, whose path then stands for it.
    LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    const WikiItem* item = nullptr;
    if (wiki != nullptr)
    {
        const Path associated = wiki->searchMapAssiation(path);
        item = wiki->getItemFromIndex(m_collectibleIndex, path, true);
        if (item == nullptr && !associated.isEmpty())
        {
            item = wiki->getItemFromIndex(m_collectibleIndex, associated, true);
            path = associated;
        }
    }
    const LKF_GameDataManager* data = LKF_GameDataManager::get();
    if (data == nullptr)
        return false;
    const StringID levelId = data->getLevelNameFromPath(path);
    LKF_PersistentGameData_Universe* universe = data->getGameUniverse();
    if (!levelId.isValid() || universe == nullptr)
        return false;
    const auto* level = static_cast<const LKF_PersistentGameData_Level*>(universe->getLevel(levelId));
    if (level == nullptr)
        return false;
    // Every call recolours the map's collectible shortcut from what was kept.
    const LKF_PersistentGameData_Level::WikiList earned = level->m_collectiblesEarned;
    if (wiki != nullptr)
        wiki->setColorShortcutCollectibleElements(path, earned);
    if (item == nullptr)
        return false;
    for (const WikiItem& kept : earned)
    {
        if (kept.getOasisId() == item->getOasisId())
            return true;
    }
    return false;
}

bool LKF_Letter::wikiBlocked() const
{
    const LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    return wiki != nullptr && (wiki->getFlags() & LKF_WikiManager::Flag_Open) != 0;
}

void LKF_Letter::sendWiki(bool show, bool clear, bool collectible) const
{
    LKF_WikiManager* wiki = LKF_WikiManager::s_instance;
    if (wiki == nullptr)
        return;
    LKF_EventWiki event;
    if (m_actor != nullptr)
        event.setSender(m_actor->getRef());
    event.setShow(show);
    event.setClear(clear);
    event.setCollectible(collectible);
    event.setItemId(m_wikiEntry);
    event.setItemIndex(m_collectibleIndex);
    wiki->onEvent(&event);
}

// ---- life

void LKF_Letter::lookUpComponents()
{
    m_picture = m_actor != nullptr ? m_actor->GetComponent<TextureGraphicComponent>() : nullptr;
    m_sound = m_actor != nullptr ? m_actor->GetComponent<SoundComponent>() : nullptr;
}

void LKF_Letter::stopUpdating()
{
    if (m_actor != nullptr)
        m_actor->setIsRunning(false);
}

void LKF_Letter::onFinalizeLoad()
{
    LKF_InteractiveGenComponent::onFinalizeLoad();
    lookUpComponents();
    if (m_actor == nullptr)
        return;
    // Letters do not fall.
    if (StickToPolylinePhysComponent* stick = m_actor->GetComponent<StickToPolylinePhysComponent>())
        stick->setDisabled(true);
    if (!m_listening)
    {
        m_listening = true;
        if (EventManager* events = GameManagerServices::eventManager())
            events->registerEvent(LKF_EventOnOpenInGameWiki::GetClassCRCStatic(), this);
        m_actor->registerEvent(LKF_EventForcePickCollectible::GetClassCRCStatic(), this);
    }
}

void LKF_Letter::onStartDestroy(bool hotReload)
{
    LKF_InteractiveGenComponent::onStartDestroy(hotReload);
    if (!m_listening)
        return;
    m_listening = false;
    if (EventManager* events = GameManagerServices::eventManager())
        events->unregisterEvent(LKF_EventOnOpenInGameWiki::GetClassCRCStatic(), this);
    if (m_actor != nullptr)
        m_actor->unregisterEvent(LKF_EventForcePickCollectible::GetClassCRCStatic(), this);
}

void LKF_Letter::onBecomeActive()
{
    LKF_InteractiveGenComponent::onBecomeActive();
    m_wikiTimer = -1.0f;
    m_displayDelay = DefaultDisplayDelay;
    lookUpComponents();
    if (checkIfActorHasBeenCollected(Path()))
        stopUpdating();
}

void LKF_Letter::onCheckpointLoaded()
{
    lookUpComponents();
    m_hintDone = false;
    if (checkIfActorHasBeenCollected(Path()))
        stopUpdating();
}

// ---- the dog hint

void LKF_Letter::updateDogHint(f32 dt)
{
    const View* view = View::m_currentView;
    const Camera* camera = view != nullptr ? view->getCamera() : nullptr;
    if (m_actor == nullptr || camera == nullptr)
        return;
    const Vec3d pos = m_actor->getPos();
    if (!camera->getViewFrustum().isBoxInside(Vec3d(pos.x - 0.5f, pos.y - 0.5f, pos.z),
                                              Vec3d(pos.x + 0.5f, pos.y + 0.5f, pos.z)))
    {
        m_hintTimer = 0.0f;
        return;
    }
    const GameManager* game = GameManager::s_instance;
    if (game == nullptr)
        return;
    Actor* player = game->getActivePlayer(0);
    const Actor* near = player != nullptr ? player : game->getMainActivePlayer().getActor();
    if (near == nullptr || std::fabs(near->getDepth() - pos.z) > HintDepthRange)
        return;
    m_hintTimer += dt;
    if (m_hintTimer <= m_hintDelay)
        return;
    if (player != nullptr)
    {
        LKF_EventObeyLD order;
        order.setSender(m_actor->getRef());
        order.setOrderKind(LKF_EventObeyLD::scent);
        order.setActivator(m_actor->getRef());
        order.setDuration(HintOrderValue);
        order.setLookAhead(false);
        order.setStay(false);
        order.setInterruptible(true);
        player->onEvent(&order);
    }
    m_hintTimer = HintRearm;
}

// ---- the sequence

void LKF_Letter::changeState(LetterState state)
{
    m_letterState = state;
    m_stateTime = 0.0f;
}

void LKF_Letter::startHiding()
{
    changeState(Letter_Hiding);
    if (m_wikiEntry != NoWikiEntry && !wikiBlocked())
        m_wikiTimer = 0.0f;
}

void LKF_Letter::hideLetter()
{
    if (m_itemType != ItemType_KeepsPicture && m_picture != nullptr)
        m_picture->setAlpha(0.0f);
    if (m_wikiTimer < 0.0f)
        stopUpdating();
}

void LKF_Letter::startDisplay()
{
    if (m_letterState != Letter_Hidden || m_actor == nullptr)
        return;
    m_actor->setScale(Vec2d(0.0f, 0.0f));
    Vec3d screen(0.0f, 0.0f, 0.0f);
    if (View::m_currentView != nullptr)
        View::m_currentView->compute3DTo2D(m_actor->getPos(), screen);
    Path picture;
    if (m_picture != nullptr)
        m_picture->getTextureFile(picture);
    if (LKF_WikiManager::s_instance != nullptr)
        LKF_WikiManager::s_instance->setCollectibleParameters(picture, m_collectibleIndex, screen, false);
    m_hintDone = true;
    changeState(Letter_Opening);
    clearCollectibleActor(true);
    if (m_sound != nullptr)
    {
        m_voiceId = m_sound->playSound(Sound_Letter);
        m_sound->playSound(Sound_Found);
    }
    setActive(false);
    AIUtils::setAlwaysActive(m_actor, true);

    f32 total = 0.0f;
    if (LKF_GameStatsManager* stats = LKF_GameStatsManager::m_singleton)
    {
        const u32 player = GameManager::s_instance != nullptr ? GameManager::s_instance->getMainIndexPlayer() : 0u;
        stats->ActionAddValue(Stat_Collected, player, 1.0f);
        total = stats->GetTotalOf(Stat_Collected, player, true);
    }
    LKF_EventCollectibleFound found;
    found.setSender(m_actor->getRef());
    // The entry's special id among the current map's collectibles, as the
    // encyclopaedia names it (0xFFFFFFFF when it lists none).
    found.setCollectibleId(LKF_WikiManager::s_instance != nullptr
                               ? LKF_WikiManager::s_instance->getIdOasisFromIndex(m_collectibleIndex, true)
                               : 0xFFFFFFFFu);
    // The total comes from the saved statistics: beyond the integers the
    // count is held at their end.
    found.setFoundCount(Math::checkedFloatToInt<u32>(std::floor(total + 0.5f)));
    GameManagerServices::broadcast(found);
    sendWiki(false, true, true);
}

void LKF_Letter::Update(f32 dt)
{
    LKF_InteractiveGenComponent::Update(dt);
    if (m_hintEnabled && !m_hintDone)
        updateDogHint(dt);
    switch (m_letterState)
    {
    case Letter_Opening:
        if (m_stateTime > m_displayDelay)
            changeState(Letter_Displayed);
        break;
    case Letter_Displayed:
        if (m_stateTime > DisplayedTime)
        {
            if (m_hasVoice)
                changeState(Letter_Talking);
            else
                startHiding();
        }
        break;
    case Letter_Talking:
        if (m_sound == nullptr || !m_sound->isPlaying(m_voiceId))
            startHiding();
        break;
    case Letter_Hiding:
        if (m_stateTime > HidingTime)
        {
            hideLetter();
            changeState(Letter_Hidden);
            if (m_actor != nullptr)
                AIUtils::setAlwaysActive(m_actor, false);
            EventTriggerTag done;
            if (m_actor != nullptr)
                done.setSender(m_actor->getRef());
            done.setTag(m_doneTag);
            GameManagerServices::broadcast(done);
        }
        break;
    case Letter_Hidden:
        break;
    }
    m_stateTime += dt;
    if (m_wikiTimer >= 0.0f)
    {
        m_wikiTimer += dt;
        const auto* tpl = getTemplateAs<LKF_Letter_Template>();
        const f32 delay = tpl != nullptr ? tpl->getWikiDelay() : 4.0f;
        if (m_wikiTimer > delay)
        {
            m_wikiTimer = -1.0f;
            if (!wikiBlocked())
                sendWiki(false, true, false);
            stopUpdating();
        }
    }
}

// ---- events

void LKF_Letter::pick(bool skipDisplay)
{
    if (skipDisplay)
    {
        if (m_hasVoice)
            changeState(Letter_Talking);
        else
            startHiding();
    }
    // The collection runs from the hidden state only: a skipped display
    // leaves the letter in place and only the page follows.
    startDisplay();
}

void LKF_Letter::onEvent(Event* event)
{
    LKF_InteractiveGenComponent::onEvent(event);
    if (event->IsClassCRC(EventInteractionQuery::GetClassCRCStatic()))
    {
        const auto* query = static_cast<const EventInteractionQuery*>(event);
        Actor* user = query->getInteractor();
        m_user = user != nullptr ? ActorRef(user->getRef()) : ActorRef();
        const bool mainPlayer = GameManager::s_instance != nullptr && user != nullptr &&
                                GameManager::s_instance->getMainActivePlayer() == m_user;
        if (mainPlayer || !checkIfActorHasBeenCollected(Path()))
            pick(query->getQueryFlag());
        return;
    }
    if (event->IsClassCRC(LKF_EventForcePickCollectible::GetClassCRCStatic()))
    {
        if (checkIfActorHasBeenCollected(Path()) || GameManager::s_instance == nullptr)
            return;
        m_user = GameManager::s_instance->getMainActivePlayer();
        if (m_user.getActor() != nullptr)
            pick(static_cast<const LKF_EventForcePickCollectible*>(event)->getSkipDisplayPhase());
        return;
    }
    if (event->IsClassCRC(LKF_EventOnOpenInGameWiki::GetClassCRCStatic()))
    {
        const auto* opened = static_cast<const LKF_EventOnOpenInGameWiki*>(event);
        if (opened->getEntryId() == m_wikiEntry &&
            (m_letterState == Letter_Opening || m_letterState == Letter_Displayed))
        {
            changeState(Letter_Hiding);
            m_wikiTimer = -1.0f;
        }
    }
}
} // namespace ZOR
