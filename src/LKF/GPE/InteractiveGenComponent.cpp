#include "LKF/GPE/InteractiveGenComponent.h"

#include <cmath>
#include <cstring>

#include "LKF/Activators/ValueSorter.h"
#include "LKF/Basic/LKF_GameDataManager.h"
#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/Basic/LKF_ItemTypeRules.h"
#include "LKF/GPE/Dialog.h"
#include "LKF/GPE/Grenade.h"
#include "LKF/GPE/HookComponent.h"
#include "LKF/GPE/InteractiveContainer.h"
#include "LKF/GPE/Lever.h"
#include "LKF/GPE/OccluderGPE.h"
#include "LKF/GPE/Receptacle.h"
#include "LKF/GPE/Wheel.h"
#include "LKF/Interaction/InteractionManager.h"
#include "LKF/NPC/LKF_Actor_Rea.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Wiki/LKF_WikiManager.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/display/View.h"
#include "engine/display/frieze/Frise.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/physics/PhysShapes.h"
#include "engine/physics/PolyLine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/Environment/PolylineComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
constexpr f32 DegreesToRadians = 0.0174532924f;
// Depth beyond which a linked passage exit lies behind the item.
constexpr f32 DeeperExitDepth = 0.105f;
// A ladder's button stands this high above a character below it.
constexpr f32 LadderButtonAbove = 2.0f;
constexpr u32 LadderItemType = 9;
// Small-screen devices raise the action button.
constexpr u32 SmallScreenDevice = 1;
constexpr f32 SmallScreenButtonRaise = 0.145f;
// Go-depth fading: items within this depth of the new depth show.
constexpr f32 GoDepthShowRange = 0.5f;
constexpr f32 GoDepthFade = 0.2f;
// Generic event ids handled by every usable item.
constexpr u32 Id_Unstack = 0x201A6EA4u;
constexpr u32 Id_Stack = 0xA4A5B4F3u;
// The stick physics' circle-query filter while it carries a usable item.
constexpr u32 StickCollisionFilter = 10;
// How far in front of (or behind) the main player an occluding item is put.
constexpr f32 OccluderDepthGap = 0.105f;
// The one pickable carried specially on its level: its template's file name
// holds this text and the level is this one.
constexpr const char* SpecialLevelTemplate = "genericpickable_nophys_e2s1";
constexpr const char* SpecialLevelName = "e2s1";
constexpr u32 Id_Forward = 0xAC458A40u;
constexpr u32 Anim_TavishOn = 0x19CF0E00u;

// The item types the data declares after 0 to 53, in their declared order.
constexpr i32 LaterItemTypes[] = {55, 56, 54, 58, 59, 60, -1};

void serializeItemType(CSerializerObject* serializer, const char* name, u32& type)
{
    i32 raw = static_cast<i32>(type);
    serializer->SerializeEnumBegin(name, raw);
    if (serializer->IamDescriptor())
    {
        for (i32 value = 0; value <= 53; ++value)
            serializer->SerializeEnumVar(value, "");
        for (i32 value : LaterItemTypes)
            serializer->SerializeEnumVar(value, "");
    }
    serializer->SerializeEnumEnd();
    type = static_cast<u32>(raw);
}

LKF_Tavish* mainTavish()
{
    if (GameManager::s_instance == nullptr)
        return nullptr;
    Actor* player = GameManager::s_instance->getMainActivePlayer().getActor();
    return player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
}

template <typename E>
const E* as(const Event* event)
{
    return event->IsClassCRC(E::GetClassCRCStatic()) ? static_cast<const E*>(event) : nullptr;
}

u32 deviceKind()
{
    SystemAdapter* system = SystemAdapter::getptr();
    return system != nullptr ? system->getDeviceInfo().sizeClass : 0u;
}
} // namespace

void serializeEnumWithValues(CSerializerObject* serializer, const char* name, u32& value, const i32* values, u32 count)
{
    i32 raw = static_cast<i32>(value);
    serializer->SerializeEnumBegin(name, raw);
    if (serializer->IamDescriptor())
    {
        for (u32 i = 0; i < count; ++i)
            serializer->SerializeEnumVar(values[i], "");
    }
    serializer->SerializeEnumEnd();
    value = static_cast<u32>(raw);
}

LKF_InteractiveGenComponent* LKF_InteractiveGenComponent::of(const ActorRef& ref)
{
    Actor* actor = ref.getActor();
    return actor != nullptr ? actor->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
}

LKF_InteractiveGenComponent::LKF_InteractiveGenComponent() = default;

LKF_InteractiveGenComponent::~LKF_InteractiveGenComponent()
{
    unregisterInteraction();
    delete m_events[0];
    delete m_events[1];
}

// ---- data

void LKF_InteractiveGenComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");

    static constexpr i32 kinds[] = {10, 8, 9, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    serializeEnumWithValues(serializer, "interactKind", m_interactKind, kinds);
    serializer->Serialize("actionAnim", m_ownActionAnim);
    serializeItemType(serializer, "itemType", m_itemType);
    if (m_itemType == ItemType_Generic)
    {
        serializer->Serialize("genericEnterAnim", m_enterAnim);
        serializer->Serialize("genericActionAnim", m_actionAnim);
        serializer->Serialize("genericExitAnim", m_exitAnim);
        serializer->Serialize("dogActivateAnim", m_dogAnims[0]);
        static constexpr i32 modes[] = {3, 4};
        serializeEnumWithValues(serializer, "genericMode", m_actionDirection, modes);
    }
    if (m_interactKind == Kind_GoDepth)
    {
        serializer->Serialize("goDepthFlag", m_masterDepthOption);
        static constexpr i32 swipes[] = {0, 1, 2};
        serializeEnumWithValues(serializer, "verticalSwipe", m_verticalSwipe, swipes);
        for (f32& param : m_goDepthParams)
            serializer->Serialize("goDepthParam", param);
    }
    else if (m_interactKind == Kind_GrabOption)
    {
        serializer->Serialize("kindOptionPlayer", m_kindOptionPlayer);
        serializer->Serialize("kindOptionDog", m_kindOptionDog);
    }
    serializer->Serialize("shotTarget", m_shotTarget);
    serializer->Serialize("reservedFloat", m_reservedFloat);
    serializer->Serialize("enabledAtStart", m_enabledAtStart);
    serializer->Serialize("singleUse", m_singleUse);
    serializer->SerializeObject("event1", m_events[0], getEventFactory(), flags);
    serializer->SerializeObject("event2", m_events[1], getEventFactory(), flags);
    EventSender::serializeGroup(serializer, "grabSender", m_grabSender, flags);
    EventSender::serializeGroup(serializer, "releaseSender", m_releaseSender, flags);
    EventSender::serializeGroup(serializer, "onSender", m_onSender, flags);
    EventSender::serializeGroup(serializer, "offSender", m_offSender, flags);
    serializer->Serialize("customMask", m_customMask);
    serializer->Serialize("useCustomMask", m_useCustomMask);
    serializer->Serialize("touchRadius", m_touchRadius);
    serializer->Serialize("offsetX", m_offset.x);
    serializer->Serialize("offsetY", m_offset.y);
    serializer->Serialize("entryOffsetX", m_entryOffset.x);
    serializer->Serialize("entryOffsetY", m_entryOffset.y);
    serializer->Serialize("autoReach", m_autoReach);
    serializer->Serialize("useOption", m_walkTo);
    serializer->Serialize("waistOption", m_waistOption);
    static constexpr i32 grabFlips[] = {0, 1, 2, 3};
    serializeEnumWithValues(serializer, "grabFlipMode", m_grabFlipMode, grabFlips);
    serializer->Serialize("waistCarryAngle", m_waistCarryAngle);
    serializer->Serialize("handCarryAngle", m_handCarryAngle);
    static constexpr i32 symmetries[] = {0, 1, 2};
    serializeEnumWithValues(serializer, "symmetry", m_symmetry, symmetries);
    serializer->Serialize("teleportToEntry", m_teleportToEntry);
    serializer->Serialize("buttonOffsetX", m_touchButtonOffset.x);
    serializer->Serialize("buttonOffsetY", m_touchButtonOffset.y);
    // A pad or dog-button offset of 0 takes the touch one.
    serializer->Serialize("padButtonOffsetX", m_padButtonOffset.x);
    if (serializer->isReading() && m_padButtonOffset.x == 0.0f)
        m_padButtonOffset.x = m_touchButtonOffset.x;
    serializer->Serialize("padButtonOffsetY", m_padButtonOffset.y);
    if (serializer->isReading() && m_padButtonOffset.y == 0.0f)
        m_padButtonOffset.y = m_touchButtonOffset.y;
    serializer->Serialize("dogButtonOffsetX", m_thirdButtonOffset.x);
    if (serializer->isReading() && m_thirdButtonOffset.x == 0.0f)
        m_thirdButtonOffset.x = m_touchButtonOffset.x;
    serializer->Serialize("dogButtonOffsetY", m_thirdButtonOffset.y);
    if (serializer->isReading() && m_thirdButtonOffset.y == 0.0f)
        m_thirdButtonOffset.y = m_touchButtonOffset.y;
    serializer->Serialize("pushable", m_pushable);
    serializer->Serialize("useSwitchAngle", m_useSwitchAngle);
    if (m_useSwitchAngle)
        serializer->Serialize("switchAngle", m_switchAngle);
    serializer->Serialize("grabOption", m_grabOption);
    serializer->Serialize("collisionEnabled", m_collisionEnabled);
    serializer->Serialize("heavy", m_heavy);
    serializer->Serialize("playerMaskOnPickUp", m_playerMaskOnPickUp);
    serializer->Serialize("useLeverParam", m_useLeverParam);
    if (m_useLeverParam)
        serializer->Serialize("leverParam", m_leverParam);
    serializer->Serialize("stackOnInteractive", m_stackOnInteractive);
    serializer->Serialize("priorityOverride", m_priorityOverride);
    serializer->Serialize("coolDownDuration", m_coolDownDuration);
    serializer->Serialize("dogOrderRange", m_dogOrderRange);
    static constexpr i32 feedbackModes[] = {1, 2, 3};
    serializeEnumWithValues(serializer, "feedbackMode", m_displayMode, feedbackModes);
    serializer->Serialize("feedbackActorOffset", m_feedbackActorOffset);
    serializer->Serialize("feedbackOption", m_feedbackOption);
    static constexpr i32 feedbackKinds[] = {3, 2, 5, 6};
    serializeEnumWithValues(serializer, "feedbackKind", m_feedbackKind, feedbackKinds);
    serializer->Serialize("sendGenericFromSelf", m_sendGenericFromSelf);
    static constexpr i32 dogSlots[] = {-1, 0, 1, 2, 3};
    serializeEnumWithValues(serializer, "dogButtonSlot", m_dogButtonIndex, dogSlots);
    serializer->Serialize("activeDuration", m_activeDuration);
    serializer->Serialize("displayActorPath", m_displayActorPath);
    serializer->Serialize("highlightAlpha", m_highlightColor.m_a);
    serializer->Serialize("highlightRed", m_highlightColor.m_r);
    serializer->Serialize("highlightGreen", m_highlightColor.m_g);
    serializer->Serialize("highlightBlue", m_highlightColor.m_b);
    serializer->Serialize("friezeColorFactor", m_friezeColorFactor);
    serializer->Serialize("carriedScale", m_carriedScale);
    serializer->Serialize("waistOffset", m_waistOffset);
    serializer->Serialize("mouthCarryParam", m_mouthCarryParam);
    static constexpr i32 rumbles[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    serializeEnumWithValues(serializer, "rumble", m_rumbleId, rumbles);
    i32 icon = m_touchIcon;
    static constexpr i32 icons[] = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    u32 rawIcon = static_cast<u32>(icon);
    serializeEnumWithValues(serializer, "feedbackIconOverride", rawIcon, icons);
    m_touchIcon = static_cast<i32>(rawIcon);
    if (serializer->isReading())
    {
        m_entryOffsetXNow = m_entryOffset.x;
        m_side = m_symmetry;
    }
}

LKF_InteractiveGenComponent_Template::~LKF_InteractiveGenComponent_Template()
{
    delete m_detectShape;
}

void LKF_InteractiveGenComponent_Template::setDetectShape(PhysShape* shape)
{
    if (shape != m_detectShape)
        delete m_detectShape;
    m_detectShape = shape;
}

void LKF_InteractiveGenComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->SerializeObject("detectShape", m_detectShape, getPhysShapeFactory(), flags);
    serializer->Serialize("buttonBone", m_buttonBone);
}

// ---- life

void LKF_InteractiveGenComponent::initEventSenders()
{
    m_grabSender.init(m_actor, false);
    m_releaseSender.init(m_actor, false);
    m_onSender.init(m_actor, false);
    m_offSender.init(m_actor, false);
    for (Event* event : m_events)
    {
        if (event != nullptr)
            event->setSender(m_actor->getRef());
    }
}

void LKF_InteractiveGenComponent::onFinalizeLoad()
{
    m_activated = false;
    m_enabled = m_enabledAtStart;
    if (!m_enabled)
        m_feedbackDisplayed = false;
    if (m_actor == nullptr)
        return;
    initEventSenders();
    m_initialScale = m_actor->getScale();
    if (m_touchButtonOffset.y == 1.0f)
        m_touchButtonOffset.y = 0.0f;
    m_displayPending = true;
    m_rewardGiven = false;
    m_entryOffsetXNow = m_entryOffset.x;
    m_side = m_symmetry;
    m_specialLevelFlag = isSpecialLevelPickable(*m_actor);
    if (!m_eventsRegistered)
    {
        m_eventsRegistered = true;
        // The animation updates are for the subclasses that follow them.
        const u32 classes[] = {
            EventDRCTapped::GetClassCRCStatic(),
            EventAnimUpdated::GetClassCRCStatic(),
            EventActivate::GetClassCRCStatic(),
            EventGeneric::GetClassCRCStatic(),
            EventInteractionQuery::GetClassCRCStatic(),
            LKF_EventEnable::GetClassCRCStatic(),
            LKF_EventReset::GetClassCRCStatic(),
            LKF_EventInteractiveFlag::GetClassCRCStatic(),
            LKF_InteractiveDisplayEvent::GetClassCRCStatic(),
            LKF_EventForceInteraction::GetClassCRCStatic(),
            LKF_EventSetBindChilds::GetClassCRCStatic(),
            LKF_EventChangeInteractiveComponentFlags::GetClassCRCStatic(),
            LKF_InteractiveChangeSymmetryEvent::GetClassCRCStatic(),
        };
        for (u32 classId : classes)
            m_actor->registerEvent(classId, this);
        if (EventManager* events = GameManagerServices::eventManager())
            events->registerEvent(LKF_GoDepthEvent::GetClassCRCStatic(), this);
    }
}

void LKF_InteractiveGenComponent::onBecomeActive()
{
    if (m_registered)
        return;
    m_active = true;
    if (m_actor != nullptr)
    {
        // Activation only turns the collision off: a polyline that the level
        // turned off stays off.
        if (!m_collisionEnabled)
            if (PolylineComponent* polyline = m_actor->GetComponent<PolylineComponent>())
                polyline->setDisabled(true);
        if (StickToPolylinePhysComponent* stick = m_actor->GetComponent<StickToPolylinePhysComponent>())
            stick->m_collisionFilter = StickCollisionFilter;
    }
    HideReward();
    m_userMask = m_customMask;
    m_pulseTime = 0.0f;
    m_activeTimeLeft = -1.0f;
    m_padCode = m_pushable ? 0 : 1;
    if (m_actor != nullptr)
        m_actor->setScale(m_initialScale);
    registerInteraction();
}

void LKF_InteractiveGenComponent::applyCollisionEnabled()
{
    if (m_actor == nullptr)
        return;
    if (PolylineComponent* polyline = m_actor->GetComponent<PolylineComponent>())
        polyline->setDisabled(!m_collisionEnabled);
}

void LKF_InteractiveGenComponent::onBecomeInactive()
{
    unregisterInteraction();
    clearCollectibleActor(false);
}

void LKF_InteractiveGenComponent::onStartDestroy(bool)
{
    clearCollectibleActor(false);
    unregisterInteraction();
    if (m_eventsRegistered && m_actor != nullptr)
    {
        m_eventsRegistered = false;
        const u32 classes[] = {
            LKF_EventForceInteraction::GetClassCRCStatic(),
            LKF_EventSetBindChilds::GetClassCRCStatic(),
            LKF_EventChangeInteractiveComponentFlags::GetClassCRCStatic(),
            LKF_InteractiveChangeSymmetryEvent::GetClassCRCStatic(),
        };
        for (u32 classId : classes)
            m_actor->unregisterEvent(classId, this);
        if (EventManager* events = GameManagerServices::eventManager())
            events->unregisterEvent(LKF_GoDepthEvent::GetClassCRCStatic(), this);
    }
}

void LKF_InteractiveGenComponent::onCheckpointLoaded()
{
    // The loaded state may leave a highlight on the friezes and other
    // colours on the pieces: the friezes drop their run-time colours and the
    // rest colours are read again.
    for (const LinkActorFeedback& entry : m_feedbackList)
    {
        if (auto* frieze = dynamic_cast<Frise*>(entry.piece.getObject()))
            frieze->resetGFXPrimitiveParamRunTime();
    }
    m_entryOffsetXNow = m_entryOffset.x;
    m_side = m_symmetry;
    updateColorAtLoaded();
}

void LKF_InteractiveGenComponent::setActive(bool active)
{
    m_active = active;
    if (active)
        registerInteraction();
    else
        unregisterInteraction();
}

u32 LKF_InteractiveGenComponent::computeMask(bool& highlight)
{
    if (m_interactKind == 15)
        m_itemType = 60;
    if (m_interactKind == Kind_GoDepth)
        m_padCode = 0;
    if (m_useCustomMask)
    {
        // The heavy rule closes the custom mask too.
        highlight = true;
        return m_heavy && m_interactKind != Kind_GrabOption ? (m_customMask & ~1u) : m_customMask;
    }
    highlight = ItemTypeRules::highlightsActor(m_interactKind);
    return ItemTypeRules::computeMask(m_interactKind, m_itemType, m_customMask, m_playerMaskOnPickUp, m_heavy);
}

void LKF_InteractiveGenComponent::registerInteraction()
{
    if (m_registered || m_actor == nullptr)
        return;
    m_registered = true;
    m_interaction.m_touchRadius = 1.0f;
    m_interaction.setPosition(m_actor->getPos());
    m_interaction.setValid(true);
    bool highlight = false;
    m_userMask = computeMask(highlight);
    m_interaction.m_priority = static_cast<i32>(getItemPriority());
    m_interaction.m_mask = m_userMask;
    m_interaction.m_touchRadius = m_touchRadius;
    m_interaction.m_actor = ActorRef(m_actor->getRef());
    m_interaction.m_owner = this;
    m_interaction.m_offsetX = m_offset.x;
    m_interaction.m_offsetY = m_offset.y;
    const auto* tpl = dynamic_cast<const LKF_InteractiveGenComponent_Template*>(m_template);
    if (tpl != nullptr)
        m_interaction.m_detectShape = dynamic_cast<const PhysShapePolygon*>(tpl->getDetectShape());
    m_interaction.m_highlightActor = highlight;
    if (InteractionManager::s_instance != nullptr)
        InteractionManager::s_instance->registerInteraction(&m_interaction);
    if (PhantomComponent* phantom = m_actor->GetComponent<PhantomComponent>())
        phantom->m_offset = m_offset;
}

void LKF_InteractiveGenComponent::unregisterInteraction()
{
    if (!m_registered)
        return;
    m_registered = false;
    if (InteractionManager::s_instance != nullptr)
        InteractionManager::s_instance->unregisterInteraction(&m_interaction);
}

// ---- status and activation

void LKF_InteractiveGenComponent::setStatus(u32 status)
{
    if (status == Status_CoolDown || (status == Status_Free && m_status == Status_Taken && m_coolDownDuration > 0.0f))
    {
        m_status = Status_CoolDown;
        m_coolDownLeft = m_coolDownDuration;
        return;
    }
    m_status = status;
}

void LKF_InteractiveGenComponent::activate()
{
    m_activated = true;
    m_activeTimeLeft = m_activeDuration;
}

void LKF_InteractiveGenComponent::unactivate()
{
    m_activated = false;
    m_activeTimeLeft = -1.0f;
}

void LKF_InteractiveGenComponent::onReset()
{
    m_activated = false;
    m_enabled = m_enabledAtStart;
    if (!m_enabled)
        m_feedbackDisplayed = false;
}

void LKF_InteractiveGenComponent::Update(f32 dt)
{
    if (m_actor != nullptr)
        m_interaction.setPosition(m_actor->getPos());
    if (m_activated != m_lastSentActivated)
    {
        m_lastSentActivated = m_activated;
        // A value sorter on the actor reports the value itself.
        if (m_actor == nullptr || m_actor->GetComponent<LKF_ValueSorter>() == nullptr)
            sendPuzzleBrickEvent(m_activated);
        if (m_itemType == ItemType_Pulse)
            m_activated = false;
    }
    if (m_stackOnInteractive)
        updateHierarchy();
    UpdateFX(dt);
    if (m_status == Status_CoolDown)
    {
        m_coolDownLeft -= dt;
        if (m_coolDownLeft <= 0.0f)
        {
            m_coolDownLeft = -1.0f;
            setStatus(Status_Free);
        }
    }
    if (m_itemType == ItemType_Lever || m_itemType == ItemType_Generic)
    {
        if (m_activeTimeLeft > 0.0f)
            m_activeTimeLeft -= std::min(dt, m_activeTimeLeft);
        else if (m_activeTimeLeft != -1.0f)
            unactivate();
    }
    if ((m_displayMode == 3 || m_phoneMode != 0) && m_actor != nullptr)
    {
        if (Actor* marker = m_markerActor.getActor())
        {
            const Vec3d pos = m_actor->getPos();
            marker->setPos(Vec3d(pos.x + m_feedbackActorOffset.x, pos.y + m_feedbackActorOffset.y, pos.z + 0.001f));
            marker->setIsFlipped(m_actor->isFlipped());
        }
    }
    if (deviceKind() == 1 && m_displayPending)
        updateFoundDisplay();
}

void LKF_InteractiveGenComponent::updateFoundDisplay()
{
    if (m_grabbedSinceLoad && isInMainPlayersHand())
    {
        m_grabbedSinceLoad = false;
        startDisplay();
    }
    Actor* display = m_displayActor.getActor();
    const TextureGraphicComponent* texture =
        display != nullptr ? display->GetComponent<TextureGraphicComponent>() : nullptr;
    if (texture == nullptr || m_actor == nullptr)
        return;
    display->setScale(Vec2d(0.0f, 0.0f));
    m_displayPending = false;
    Vec3d screen(0.0f, 0.0f, 0.0f);
    if (View::m_currentView != nullptr)
        View::m_currentView->compute3DTo2D(m_actor->getPos(), screen);
    Path picture;
    texture->getTextureFile(picture);
    if (LKF_WikiManager::s_instance != nullptr)
        LKF_WikiManager::s_instance->setCollectibleParameters(picture, 0, screen, true);
}

void LKF_InteractiveGenComponent::startDisplay()
{
    if (m_actor == nullptr || m_displayActorPath.isEmpty())
        return;
    const Actor* spawned = spawnBeside(m_displayActorPath, m_actor->getPos());
    m_displayActor = spawned != nullptr ? ActorRef(spawned->getRef()) : ActorRef();
}

Actor* LKF_InteractiveGenComponent::spawnBeside(const Path& path, const Vec3d& pos) const
{
    WorldManager* worlds = WorldManager::getptr();
    const World* world = m_actor != nullptr ? m_actor->getWorld() : nullptr;
    const Scene* scene = world != nullptr ? world->getRootScene() : nullptr;
    if (path.isEmpty() || worlds == nullptr || scene == nullptr)
        return nullptr;
    SpawnActorInfo info;
    info.path = path;
    info.position = pos;
    info.scene = scene->getRef();
    info.flip = m_actor->isFlipped();
    info.setFlag(SpawnActorInfo::Flag_KeepZ, false);
    return worlds->spawnActor(info);
}

bool LKF_InteractiveGenComponent::isInMainPlayersHand() const
{
    const LKF_Tavish* tavish = mainTavish();
    return tavish != nullptr && m_actor != nullptr && tavish->getCarriedItem() == ActorRef(m_actor->getRef());
}

bool LKF_InteractiveGenComponent::isSpecialLevelPickable(const Actor& actor)
{
    if (std::strstr(actor.getTemplatePath().getBasename(), SpecialLevelTemplate) == nullptr)
        return false;
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    const LKF_GameDataManager* data = LKF_GameDataManager::get();
    return manager != nullptr && data != nullptr &&
           data->getLevelNameFromPath(manager->getCurrentMapPath()) == StringID(SpecialLevelName);
}

void LKF_InteractiveGenComponent::updateHierarchy()
{
    StickToPolylinePhysComponent* stick =
        m_actor != nullptr ? m_actor->GetComponent<StickToPolylinePhysComponent>() : nullptr;
    if (stick == nullptr || stick->getDisabled())
        return;
    const PhysContactsContainer& contacts = stick->getContacts();
    if (contacts.size() == 0)
    {
        if (m_parentInteractive.isValid())
        {
            m_actor->unbindFromParent();
            m_parentInteractive = ActorRef();
        }
        return;
    }
    if (m_parentInteractive.isValid())
        return;
    // Among the contacts from above, the last one on another usable item's
    // polyline names the parent.
    for (u32 i = 0; i < contacts.size(); ++i)
    {
        if (contacts[i].m_normal.y >= -0.995f)
            continue;
        const PolyLine* polyline = AIUtils::getPolyLine(contacts[i].m_ownerRef);
        Actor* owner = polyline != nullptr ? polyline->getOwnerActor().getActor() : nullptr;
        if (owner == nullptr || owner == m_actor || owner->GetComponent<LKF_InteractiveGenComponent>() == nullptr)
            continue;
        m_parentInteractive = ActorRef(owner->getRef());
    }
    if (Actor* parent = m_parentInteractive.getActor())
    {
        stick->setDisabled(true);
        m_actor->createParentBind(false, parent, Bind::Type_Root, 0, false, false, false, false);
    }
}

void LKF_InteractiveGenComponent::ActivateOccluder(bool on)
{
    LKF_OccluderGPE* occluder = m_actor != nullptr ? m_actor->GetComponent<LKF_OccluderGPE>() : nullptr;
    if (occluder == nullptr)
        return;
    occluder->setActivateOccluder(on);
    const Actor* player =
        GameManager::s_instance != nullptr ? GameManager::s_instance->getMainActivePlayer().getActor() : nullptr;
    if (player != nullptr)
        m_actor->setDepth(player->getDepth() + (on ? -OccluderDepthGap : OccluderDepthGap));
}

// ---- events

bool LKF_InteractiveGenComponent::isOwnEvent(const Event* event) const
{
    return m_actor != nullptr && event->getSender() == m_actor->getRef();
}

void LKF_InteractiveGenComponent::sendToChildren(Event* event, const StringID& tag) const
{
    const LinkComponent* link = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    if (link == nullptr)
        return;
    if (EventDelayHandler* delays = EventDelayHandler::s_instance)
    {
        if (tag.isValid())
            delays->sendEventToChildren(link, event, tag, false);
        else
            delays->sendEventToChildren(link, event, false, false);
        return;
    }
    if (tag.isValid())
        const_cast<LinkComponent*>(link)->sendEventToChildren(event, tag);
    else
        const_cast<LinkComponent*>(link)->sendEventToChildren(event, false);
}

void LKF_InteractiveGenComponent::pauseTaggedChildren(const StringID& tag, bool pause) const
{
    const LinkComponent* link = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    if (link == nullptr)
        return;
    AIUtils::LinkIterator it(link);
    while (Actor* child = it.getNextActorWithTag(tag))
        child->setIsRunning(!pause);
}

void LKF_InteractiveGenComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (const auto* goDepth = as<LKF_GoDepthEvent>(event))
    {
        if (m_interactKind == Kind_Dog || m_interactKind == Kind_GoDepth || m_actor == nullptr ||
            !m_actor->isPhysicalReady())
            return;
        const ActorRef self(m_actor->getRef());
        if (const LKF_Tavish* tavish = mainTavish();
            tavish != nullptr && (tavish->getCarriedItem() == self || tavish->m_heavyItem == self))
            return;
        if (const DOGController* dog = LKF_Tavish::getDogController();
            dog != nullptr && dog->hasItemInMouth() && dog->getItemInMouth() == self)
            return;
        const bool show = std::fabs(goDepth->getDepth() - m_actor->getDepth()) <= GoDepthShowRange;
        EventShow fade(show ? 1.0f : 0.0f, GoDepthFade);
        m_actor->onEvent(&fade);
        if (Actor* marker = m_markerActor.getActor())
            marker->onEvent(&fade);
        return;
    }
    if (const auto* flags = as<LKF_EventChangeInteractiveComponentFlags>(event))
    {
        m_userMask = flags->getUserMask();
        m_interaction.m_mask = m_userMask;
        return;
    }
    if (isOwnEvent(event))
        return;

    if (const auto* enable = as<LKF_EventEnable>(event))
    {
        m_enabled = enable->getEnable();
        if (!m_enabled)
            m_feedbackDisplayed = false;
        return;
    }
    if (as<LKF_EventReset>(event) != nullptr)
    {
        onReset();
        return;
    }
    const auto* generic = as<EventGeneric>(event);
    const StringID genericId = generic != nullptr ? generic->getId() : StringID();
    if (generic != nullptr)
    {
        if (genericId == StringID("destroy"))
        {
            m_enabled = false;
            m_feedbackDisplayed = false;
            return;
        }
        if (genericId.getId() == Id_Unstack)
        {
            if (m_parentInteractive.isValid())
            {
                if (m_actor != nullptr)
                {
                    m_actor->unbindFromParent();
                    if (StickToPolylinePhysComponent* stick = m_actor->GetComponent<StickToPolylinePhysComponent>())
                        stick->setDisabled(false);
                }
                m_parentInteractive = ActorRef();
                m_stackOnInteractive = false;
            }
            return;
        }
        if (genericId.getId() == Id_Stack)
        {
            m_stackOnInteractive = true;
            updateHierarchy();
            return;
        }
        if (genericId.getId() == Id_Forward)
        {
            sendToChildren(event, genericId);
            return;
        }
    }
    if (as<LKF_EventForceInteraction>(event) != nullptr)
    {
        if (LKF_Tavish* tavish = mainTavish(); tavish != nullptr && m_actor != nullptr)
        {
            m_enabled = true;
            tavish->handleThisInteraction(ActorRef(m_actor->getRef()), true, true);
        }
        return;
    }
    if (!m_enabled || m_actor == nullptr)
        return;

    if (auto* tapped =
            event->IsClassCRC(EventDRCTapped::GetClassCRCStatic()) ? static_cast<EventDRCTapped*>(event) : nullptr)
    {
        tapped->setResult(m_interactKind);
        return;
    }
    if (as<EventActivate>(event) != nullptr)
    {
        if (m_activated && m_activeTimeLeft == -1.0f)
            unactivate();
        else
            activate();
        sendToChildren(event);
        return;
    }
    if (as<EventInteractionQuery>(event) != nullptr)
    {
        const StringID music("MUSIC");
        pauseTaggedChildren(music, false);
        EventTrigger trigger;
        trigger.setSender(m_actor->getRef());
        trigger.setActivated(true);
        sendToChildren(&trigger, music);
        return;
    }
    if (const auto* display = as<LKF_InteractiveDisplayEvent>(event))
    {
        m_feedbackFlash = display->getTapped();
        if (!m_feedbackFlash)
            m_feedbackDisplayed = display->getDisplay();
        else if (m_phoneMode != 0)
            m_pulseTime = 0.0f;
        sendToChildren(event, StringID("FEEDBACK"));
        return;
    }
    if (generic != nullptr)
    {
        const bool hasLink = m_actor->GetComponent<LinkComponent>() != nullptr;
        if (!hasLink)
            return;
        if (genericId == StringID("Tavish_ON") || genericId == StringID("Tavish_OFF"))
        {
            EventPause pause;
            pause.setPause(genericId == StringID("Tavish_OFF"));
            sendToChildren(&pause, StringID("camera"));
            if (genericId == StringID("Tavish_ON") && m_itemType == 11)
                playOwnAnim(StringID(Anim_TavishOn));
            return;
        }
        const ObjectRef genericSender = m_sendGenericFromSelf ? m_actor->getRef() : ObjectRef();
        if (genericId == StringID("OFF"))
        {
            m_activated = false;
            EventGeneric off;
            off.setId(StringID("OFF"));
            off.setSender(genericSender);
            sendToChildren(&off);
            return;
        }
        if (genericId == StringID("ON"))
        {
            if (m_itemType == ItemType_Generic || m_itemType == ItemType_Pulse)
                m_lastSentActivated = false;
            m_activated = true;
            EventTrigger trigger;
            trigger.setSender(m_actor->getRef());
            trigger.setActivated(true);
            sendToChildren(&trigger);
            EventGeneric on;
            on.setId(StringID("ON"));
            on.setSender(genericSender);
            sendToChildren(&on);
        }
        return;
    }
    if (const auto* flag = as<LKF_EventInteractiveFlag>(event))
    {
        setPushable(flag->getSelectable(), flag->getCollision());
        return;
    }
    if (const auto* bind = as<LKF_EventSetBindChilds>(event))
    {
        if (bind->getBind())
            LinkBinding_Set(bind->getTag(), bind->getUseParentFlip(), bind->getUseParentScale(),
                            bind->getUseParentAlpha(), bind->getDestroyWithParent());
        else
            LinkBinding_Unset(bind->getTag());
        return;
    }
    if (const auto* symmetry = as<LKF_InteractiveChangeSymmetryEvent>(event))
    {
        const u32 value = static_cast<u32>(symmetry->getSymmetry());
        if (value < 3)
            m_side = value;
    }
}

void LKF_InteractiveGenComponent::setPushable(bool pushable, bool collision)
{
    m_pushable = pushable;
    m_collisionEnabled = collision;
    const bool selectable = m_padCode == -1 || m_padCode == 1;
    if (pushable)
    {
        m_collisionEnabled = true;
        m_padCode = selectable ? -1 : 0;
    }
    else
        m_padCode = selectable ? 1 : 2;
    applyCollisionEnabled();
}

// ---- senders and events to the children

void LKF_InteractiveGenComponent::setGenericEventId(u8 which, const StringID& id)
{
    if (which < 1 || which > 2)
        return;
    delete m_events[which - 1];
    m_events[which - 1] = nullptr;
    if (!id.isValid())
        return;
    auto* event = new EventGeneric();
    event->setId(id);
    if (m_actor != nullptr)
        event->setSender(m_actor->getRef());
    m_events[which - 1] = event;
}

const Event* LKF_InteractiveGenComponent::getGenericEvent(u8 which) const
{
    return which >= 1 && which <= 2 ? m_events[which - 1] : nullptr;
}

void LKF_InteractiveGenComponent::sendEventGeneric(u8 which) const
{
    if (which < 1 || which > 2 || m_events[which - 1] == nullptr || m_actor == nullptr)
        return;
    Event* event = m_events[which - 1];
    event->setSender(m_actor->getRef());
    sendToChildren(event);
}

void LKF_InteractiveGenComponent::sendPuzzleBrickEvent(bool active) const
{
    if (m_actor == nullptr)
        return;
    (active ? m_onSender : m_offSender).sendEvent(nullptr, false);
    LKF_PuzzleBrickEvent event;
    event.setSender(m_actor->getRef());
    event.setActive(active);
    if (m_actor->GetComponent<LinkComponent>() != nullptr)
        sendToChildren(&event);
    else
        GameManagerServices::broadcast(event);
}

void LKF_InteractiveGenComponent::onGrab()
{
    m_grabSender.sendEvent(nullptr, false);
    ActivateOccluder(false);
    m_grabbed = true;
    m_grabbedSinceLoad = true;
    if (m_actor != nullptr && m_carriedScale != 1.0f)
        m_actor->setScale(Vec2d(m_carriedScale, m_carriedScale));
    if (m_actor != nullptr)
    {
        LKF_HookEvent hook;
        hook.setSender(m_actor->getRef());
        hook.setHooked(false);
        GameManagerServices::broadcast(hook);
    }
}

void LKF_InteractiveGenComponent::onRelease()
{
    m_grabbed = false;
    if (m_actor != nullptr && m_carriedScale != 1.0f)
        m_actor->setScale(m_initialScale);
    m_releaseSender.sendEvent(nullptr, false);
    ActivateOccluder(true);
}

bool LKF_InteractiveGenComponent::freeSpawner()
{
    Actor* spawner = m_spawnerRef.getActor();
    LKF_InteractiveContainer* container =
        spawner != nullptr ? spawner->GetComponent<LKF_InteractiveContainer>() : nullptr;
    return container != nullptr && m_actor != nullptr && container->freeItem(ActorRef(m_actor->getRef()));
}

// ---- highlight

namespace
{
// The pulse grows by dt times this speed.
constexpr f32 PulseSpeed = 1.0f;
constexpr f32 PulseFrequency = 5.5f;
constexpr f32 FlashSpeed = 10.0f;
constexpr f32 FlashEnd = 2.0f;
const Color White(1.0f, 1.0f, 1.0f, 1.0f);

Color lerpFromWhite(const Color& target, f32 f)
{
    return Color(1.0f + (target.m_r - 1.0f) * f, 1.0f + (target.m_g - 1.0f) * f, 1.0f + (target.m_b - 1.0f) * f,
                 1.0f + (target.m_a - 1.0f) * f);
}

bool isWhite(const Color& c)
{
    return c.m_r == 1.0f && c.m_g == 1.0f && c.m_b == 1.0f && c.m_a == 1.0f;
}
} // namespace

void LKF_InteractiveGenComponent::onResourceReady()
{
    if (m_actor == nullptr)
        return;
    const GraphicComponent* graphic = m_actor->GetComponent<GraphicComponent>();
    m_restColor = graphic != nullptr ? graphic->getGFXPrimitiveParam().m_colorFactor : White;
    m_feedbackList.clear();
    const LinkComponent* link = m_actor->GetComponent<LinkComponent>();
    if (link == nullptr)
        return;
    AIUtils::LinkIterator it(link);
    while (Pickable* piece = it.getNextPickableWithTag(StringID("FEEDBACK")))
    {
        if (const auto* frieze = dynamic_cast<const Frise*>(piece))
            m_feedbackList.push_back({piece->getRef(), frieze->getColorFactorRunTime()});
        else if (const auto* actor = dynamic_cast<const Actor*>(piece);
                 actor != nullptr && actor->GetComponent<LKF_InteractiveGenComponent>() == nullptr)
        {
            const GraphicComponent* pieceGraphic = actor->GetComponent<GraphicComponent>();
            m_feedbackList.push_back({piece->getRef(), pieceGraphic != nullptr
                                                           ? pieceGraphic->getGFXPrimitiveParam().m_colorFactor
                                                           : White});
        }
    }
}

void LKF_InteractiveGenComponent::updateColorAtLoaded()
{
    if (m_actor == nullptr)
        return;
    const GraphicComponent* graphic = m_actor->GetComponent<GraphicComponent>();
    m_restColor = graphic != nullptr ? graphic->getGFXPrimitiveParam().m_colorFactor : White;
    for (LinkActorFeedback& entry : m_feedbackList)
    {
        BaseObject* piece = entry.piece.getObject();
        if (const auto* frieze = dynamic_cast<const Frise*>(piece))
            entry.restColor = frieze->getColorFactorRunTime();
        else if (const auto* actor = dynamic_cast<const Actor*>(piece))
        {
            const GraphicComponent* pieceGraphic = actor->GetComponent<GraphicComponent>();
            entry.restColor = pieceGraphic != nullptr ? pieceGraphic->getGFXPrimitiveParam().m_colorFactor : White;
        }
    }
}

void LKF_InteractiveGenComponent::SetFXColor(Pickable* piece, const Color& color) const
{
    if (auto* frieze = dynamic_cast<Frise*>(piece))
    {
        if (isWhite(color))
            frieze->resetGFXPrimitiveParamRunTime();
        else
            frieze->setColorFactorRunTime(lerpFromWhite(color, m_friezeColorFactor));
        return;
    }
    auto* actor = dynamic_cast<Actor*>(piece);
    GraphicComponent* graphic = actor != nullptr ? actor->GetComponent<GraphicComponent>() : nullptr;
    if (graphic == nullptr)
        return;
    GFXPrimitiveParam param = graphic->getGFXPrimitiveParam();
    param.m_colorFactor = color;
    graphic->setGFXPrimitiveParam(param);
}

void LKF_InteractiveGenComponent::ComputeFX()
{
    SetFXColor(m_actor, m_currentColor);
    for (const LinkActorFeedback& entry : m_feedbackList)
    {
        if (auto* piece = static_cast<Pickable*>(entry.piece.getObject()))
            SetFXColor(piece, m_currentColor);
    }
}

void LKF_InteractiveGenComponent::applyColorLoaded()
{
    SetFXColor(m_actor, m_restColor);
    for (const LinkActorFeedback& entry : m_feedbackList)
    {
        if (auto* piece = static_cast<Pickable*>(entry.piece.getObject()))
            SetFXColor(piece, entry.restColor);
    }
}

Color LKF_InteractiveGenComponent::targetColor() const
{
    // The configuration holds no highlight colour: without an override the
    // pulse stays white.
    return m_highlightColor.m_a > 0.00001f
               ? Color(m_highlightColor.m_r, m_highlightColor.m_g, m_highlightColor.m_b, m_highlightColor.m_a)
               : White;
}

bool LKF_InteractiveGenComponent::isHeldByPlayer() const
{
    const LKF_Tavish* tavish = mainTavish();
    if (tavish == nullptr || m_actor == nullptr)
        return false;
    const ActorRef self(m_actor->getRef());
    return tavish->getCarriedItem() == self || tavish->m_heavyItem == self;
}

bool LKF_InteractiveGenComponent::isCarriedByDog() const
{
    const DOGController* dog = LKF_Tavish::getDogController();
    return dog != nullptr && m_actor != nullptr && dog->hasItemInMouth() && dog->getItemInMouth() == m_actor->getRef();
}

bool LKF_InteractiveGenComponent::DisplayFXForPhone()
{
    if (m_status == Status_Taken || isHeldByPlayer() || isCarriedByDog())
    {
        clearCollectibleActor(false);
        return false;
    }
    return true;
}

void LKF_InteractiveGenComponent::clearCollectibleActor(bool collected)
{
    if (Actor* marker = m_markerActor.getActor())
        marker->requestDestruction();
    m_markerActor = ActorRef();
    if (collected)
        m_collected = true;
}

void LKF_InteractiveGenComponent::UpdateFX(f32 dt)
{
    if (LKF_GameManager::GetOptionVeteran())
    {
        if (m_pulseTime != 0.0f || m_feedbackFlash || m_feedbackDisplayed)
        {
            m_pulseTime = 0.0f;
            applyColorLoaded();
        }
        clearCollectibleActor(false);
        return;
    }
    // The marker actors' paths come from the configuration, which names
    // none: only a small screen's marker of a taken item is removed.
    if (m_phoneMode == 2)
        DisplayFXForPhone();
    if (m_displayMode == 1 || m_displayMode == 3)
        return;
    const Color target = targetColor();
    const f32 t = m_pulseTime;
    if (m_feedbackFlash)
        m_currentColor = t < 1.0f ? lerpFromWhite(target, t) : (t < FlashEnd ? lerpFromWhite(target, 2.0f - t) : White);
    else
        m_currentColor = lerpFromWhite(target, 1.0f - std::cos(PulseFrequency * t));
    bool flash = false;
    if (m_phoneMode == 0)
    {
        if (m_feedbackDisplayed)
        {
            static constexpr u32 noPulse[] = {9, 16, 22, 47, 48};
            bool pulses = GameManagerServices::padConnected();
            for (u32 type : noPulse)
                pulses = pulses && m_itemType != type;
            if (pulses)
            {
                ComputeFX();
                m_pulseTime += dt * PulseSpeed;
            }
            return;
        }
        flash = m_feedbackFlash;
    }
    else
    {
        flash = m_feedbackFlash;
        if (!flash)
        {
            if (DisplayFXForPhone())
            {
                ComputeFX();
                m_pulseTime += dt * PulseSpeed;
            }
            else if (m_pulseTime != 0.0f)
            {
                m_pulseTime = 0.0f;
                applyColorLoaded();
            }
            return;
        }
    }
    if (!flash)
    {
        if (m_pulseTime != 0.0f)
        {
            m_pulseTime = 0.0f;
            applyColorLoaded();
        }
        return;
    }
    m_currentColor = White;
    ComputeFX();
    m_pulseTime += FlashSpeed * dt;
    if (m_pulseTime >= FlashEnd)
    {
        m_feedbackFlash = false;
        m_currentColor = target;
    }
}

// ---- binding to tagged children

void LKF_InteractiveGenComponent::LinkBinding_Set(const StringID& tag, bool inheritFlip, bool inheritScale,
                                                  bool inheritAlpha, bool destroyWithParent)
{
    if (m_actor == nullptr)
        return;
    // Without links there is nothing to bind to, but the physics still
    // follows the parent the actor may already have.
    if (const LinkComponent* link = m_actor->GetComponent<LinkComponent>())
    {
        AIUtils::LinkIterator it(link);
        Actor* parent = it.getNextActorWithTag(tag);
        if (parent != nullptr && m_actor->getBoundParent() != parent)
            m_actor->createParentBind(true, parent, Bind::Type_Root, 0, inheritFlip, inheritScale, inheritAlpha,
                                      destroyWithParent);
    }
    if (m_actor->getParentBind() != nullptr)
    {
        if (PhysComponent* phys = m_actor->GetComponent<PhysComponent>())
            phys->setDisabled(true);
    }
}

void LKF_InteractiveGenComponent::LinkBinding_Unset(const StringID& tag)
{
    if (m_actor == nullptr)
        return;
    if (const LinkComponent* link = m_actor->GetComponent<LinkComponent>())
    {
        AIUtils::LinkIterator it(link);
        while (m_actor->getParentBind() != nullptr)
        {
            Actor* linked = it.getNextActorWithTag(tag);
            if (linked == nullptr)
                break;
            if (m_actor->getBoundParent() == linked)
                m_actor->unbindFromParent();
        }
    }
    // An actor still bound to a parent keeps its physics off.
    if (m_actor->getParentBind() == nullptr)
    {
        if (PhysComponent* phys = m_actor->GetComponent<PhysComponent>())
            phys->setDisabled(false);
    }
}

// ---- rewards

void LKF_InteractiveGenComponent::HideReward()
{
    if (m_rewardGiven)
        return;
    pauseTaggedChildren(StringID("tag"), true);
}

ActorRef LKF_InteractiveGenComponent::GiveReward()
{
    if (m_rewardGiven)
        return ActorRef();
    m_rewardGiven = true;
    ActorRef first = m_rewardActor;
    const LinkComponent* link = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    if (link != nullptr)
    {
        AIUtils::LinkIterator it(link);
        while (Actor* child = it.getNextActorWithTag(StringID("tag")))
        {
            child->setIsRunning(true);
            if (!first.isValid())
                first = ActorRef(child->getRef());
        }
    }
    return first;
}

// ---- item type rules

bool LKF_InteractiveGenComponent::canBeKeptAtWaist() const
{
    return !m_heavy && ItemTypeRules::canBeKeptAtWaist(m_itemType);
}

bool LKF_InteractiveGenComponent::isThrowable() const
{
    return ItemTypeRules::isThrowable(m_itemType);
}

u32 LKF_InteractiveGenComponent::getItemPriority() const
{
    if (m_priorityOverride != 0)
        return m_priorityOverride;
    if (m_actor != nullptr && m_actor->GetComponent<LKF_Dialog>() != nullptr)
        return 60;
    u32 value = 0;
    switch (ItemTypeRules::priorityRule(m_itemType, value))
    {
    case ItemTypeRules::PriorityRule::Fixed:
        return value;
    case ItemTypeRules::PriorityRule::HeldItem:
        return getItemPriorityDependingOnItem(value);
    case ItemTypeRules::PriorityRule::Receiver:
        break;
    }
    const LKF_Tavish* tavish = mainTavish();
    if (tavish == nullptr)
        return 40;
    const LKF_Receptacle* receptacle = m_actor != nullptr ? m_actor->GetComponent<LKF_Receptacle>() : nullptr;
    if (receptacle == nullptr)
        return 40;
    const auto typeOf = [](const ActorRef& ref) -> u32
    {
        const LKF_InteractiveGenComponent* item = of(ref);
        return item != nullptr ? item->getItemType() : 0u;
    };
    const u32 heavyType = typeOf(tavish->m_heavyItem);
    if (heavyType != 0 && receptacle->isGoodType(heavyType))
        return 120;
    const u32 handType = typeOf(tavish->getCarriedItem());
    if (handType != 0 && receptacle->isGoodType(handType))
        return 120;
    return 40;
}

u32 LKF_InteractiveGenComponent::getItemPriorityDependingOnItem(u32 base) const
{
    const Actor* dogActor = LKF_Tavish::getDogActor();
    const DOGController* dog = dogActor != nullptr ? dogActor->GetComponent<DOGController>() : nullptr;
    if (dog == nullptr || !dogActor->hasStatus(Pickable::Status_Active))
        return base;
    if (const LKF_Tavish* tavish = mainTavish())
    {
        if (tavish->m_heavyItem.getActor() != nullptr)
            return base;
        if (const Actor* inHand = tavish->getCarriedItem().getActor())
        {
            const LKF_Grenade* grenade = inHand->GetComponent<LKF_Grenade>();
            return grenade != nullptr && grenade->isArmed() ? 1u : 15u;
        }
    }
    if (m_actor != nullptr && dog->getItemInMouth() == m_actor->getRef())
        return 85;
    return base;
}

void LKF_InteractiveGenComponent::setPriorityOverride(u32 priority)
{
    m_priorityOverride = priority;
    if (m_registered)
        m_interaction.m_priority = static_cast<i32>(getItemPriority());
}

i32 LKF_InteractiveGenComponent::getMobileFeedbackIconIndex() const
{
    if (m_touchIcon != -1)
    {
        if (m_touchIcon != 10)
            return m_touchIcon;
        const LKF_Tavish* tavish = mainTavish();
        if (tavish == nullptr)
            return -1;
        return tavish->getCurrentItemType() == 0 ? 0 : 3;
    }
    if (m_displayMode == 3)
        return 2;
    if (m_interactKind == Kind_GoDepth)
        return 4;
    if (m_interactKind == Kind_Grab || m_interactKind == Kind_GrabOption)
        return 1;
    if (m_interactKind == Kind_PutDown)
    {
        // A hook shows where an item can be hung, until one hangs there.
        const LKF_HookComponent* hook = m_actor != nullptr ? m_actor->GetComponent<LKF_HookComponent>() : nullptr;
        return hook == nullptr || hook->isThereItemInPlace() ? -1 : 8;
    }
    if (m_interactKind == 24)
        return -1;
    switch (m_itemType)
    {
    case ItemType_Lever:
    {
        const LKF_Lever* lever = m_actor != nullptr ? m_actor->GetComponent<LKF_Lever>() : nullptr;
        return lever != nullptr && lever->isBroken() ? 8 : 7;
    }
    case 12:
    {
        const LKF_Wheel* wheel = m_actor != nullptr ? m_actor->GetComponent<LKF_Wheel>() : nullptr;
        return wheel != nullptr && wheel->needsHandle() ? 8 : 7;
    }
    case 15:
        return 6;
    case 51:
        return 9;
    case 34:
    {
        // A reactive character takes an item from an empty-handed player
        // only when it has one to give.
        if (m_actor == nullptr || m_actor->GetComponent<LKF_Actor_Rea>() == nullptr)
            return 8;
        const LKF_Tavish* tavish = mainTavish();
        if (tavish == nullptr)
            return -1;
        return tavish->getCurrentItemType() == 0 && isThereItemInPlace() ? 7 : 3;
    }
    default:
        break;
    }
    if (m_interactKind == Kind_Receptacle || m_feedbackKind == 2)
        return 0;
    return m_interactKind == Kind_Use ? 7 : 3;
}

// ---- places and carrying

void LKF_InteractiveGenComponent::setUserMask(u32 mask)
{
    m_customMask = mask;
    m_useCustomMask = true;
    m_userMask = mask;
    m_interaction.m_mask = mask;
}

void LKF_InteractiveGenComponent::setOffset(const Vec2d& offset)
{
    m_offset = offset;
    m_interaction.m_offsetX = offset.x;
    m_interaction.m_offsetY = offset.y;
}

void LKF_InteractiveGenComponent::setTouchRadius(f32 radius)
{
    m_touchRadius = radius;
    m_interaction.m_touchRadius = radius;
}

Vec2d LKF_InteractiveGenComponent::getEntryPos() const
{
    if (m_actor == nullptr)
        return Vec2d(0.0f, 0.0f);
    const f32 x = m_actor->isFlipped() ? -m_entryOffsetXNow : m_entryOffsetXNow;
    return m_actor->get2DPos() + Vec2d(x, m_entryOffset.y);
}

bool LKF_InteractiveGenComponent::agreesToDisplayFeedback(const Actor*) const
{
    return true;
}

bool LKF_InteractiveGenComponent::isAnimFinished(const StringID& anim) const
{
    const AnimLightComponent* animComponent =
        m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
    if (animComponent == nullptr || animComponent->getNumAnimsPlaying() == 0 ||
        animComponent->getAnimsPlayingName(0) != anim)
        return true;
    return animComponent->isSubAnimFinished();
}

void LKF_InteractiveGenComponent::playOwnAnim(const StringID& anim)
{
    if (AnimLightComponent* animComponent = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr)
        animComponent->setAnim(anim);
}

void LKF_InteractiveGenComponent::setActionAnim(const StringID& anim)
{
    m_ownActionAnim = anim;
    playOwnAnim(anim);
}

f32 LKF_InteractiveGenComponent::Switch_GetAngle() const
{
    if (m_useSwitchAngle)
        return m_switchAngle * DegreesToRadians;
    return m_actor != nullptr ? m_actor->getAngle() : 0.0f;
}

f32 LKF_InteractiveGenComponent::getHandCarryAdjustAngle(bool) const
{
    return m_handCarryAngle;
}

f32 LKF_InteractiveGenComponent::getWaistCarryAdjustAngle(bool flipped) const
{
    const f32 angle = m_waistCarryAngle * DegreesToRadians;
    return flipped ? -angle : angle;
}

bool LKF_InteractiveGenComponent::getEnteringFlipFromActorWhenGrabbed(bool carrierFlipped) const
{
    switch (m_grabFlipMode)
    {
    case 0:
        return false;
    case 1:
        return true;
    case 2:
        return carrierFlipped;
    case 3:
        return !carrierFlipped;
    default:
        return m_actor != nullptr && m_actor->isFlipped();
    }
}

u32 LKF_InteractiveGenComponent::getVerticalSwipe() const
{
    if (m_verticalSwipe != Swipe_Computed)
        return m_verticalSwipe;
    const LinkComponent* links = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    if (links == nullptr)
        return Swipe_Computed;
    AIUtils::LinkIterator it(links);
    const Actor* exit = it.getNextActor();
    if (exit == nullptr)
        return Swipe_Computed;
    return exit->getDepth() > m_actor->getDepth() + DeeperExitDepth ? 1u : 0u;
}

Vec2d LKF_InteractiveGenComponent::getButtonPos(bool padConnected) const
{
    if (m_actor == nullptr)
        return Vec2d(0.0f, 0.0f);
    // An item the dog carries shows the dog's button.
    if (isCarriedByDog())
    {
        const Actor* dog = LKF_Tavish::getDogActor();
        const LKF_InteractiveGenComponent* dogItem =
            dog != nullptr ? dog->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
        if (dogItem != nullptr && dogItem != this)
            return dogItem->getButtonPos(padConnected);
    }
    Vec2d base = m_actor->get2DPos();
    const auto* tpl = dynamic_cast<const LKF_InteractiveGenComponent_Template*>(m_template);
    if (const AnimLightComponent* anim = m_actor->GetComponent<AnimLightComponent>(); anim != nullptr && tpl != nullptr)
    {
        const i32 bone = anim->getBoneIndex(tpl->getButtonBone());
        Vec2d bonePos;
        if (bone >= 0 && anim->getBonePos(static_cast<u32>(bone), bonePos))
            base = bonePos;
    }
    const Actor* character = InteractionManager::m_mainCharacter;
    if (m_interactKind == Kind_Use && m_itemType == LadderItemType && character != nullptr)
    {
        const f32 characterY = character->get2DPos().y;
        if (characterY > base.y)
            return Vec2d(base.x, characterY - m_offset.y);
        return Vec2d(base.x, characterY + LadderButtonAbove);
    }
    Vec2d offset = padConnected ? m_padButtonOffset : m_touchButtonOffset;
    if (m_actor->isFlipped())
        offset.x = -offset.x;
    if (deviceKind() == SmallScreenDevice)
        offset.y += SmallScreenButtonRaise;
    return base + offset;
}

void LKF_InteractiveGenComponent::serializeItemTypeField(CSerializerObject* serializer, const char* name, u32& type)
{
    serializeItemType(serializer, name, type);
}
} // namespace ZOR
