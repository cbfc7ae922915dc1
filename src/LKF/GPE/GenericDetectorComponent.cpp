#include "LKF/GPE/GenericDetectorComponent.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/GPE/Grenade.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/ThrowableObject.h"
#include "LKF/GPE/Torchlight.h"
#include "LKF/GPE/Vehicle.h"
#include "LKF/NPC/LKF_Actor_Rea.h"
#include "LKF/NPC/Wendle.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/GameAndWatch/GameAndWatchComponent.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/container/FixedArray.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/physics/PhysCollisionSolver.h"
#include "engine/physics/PhysWorld.h"
#include "engine/scene/DepthRange.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/ShapeComponent.h"
#include "gameplay/Managers/GameManager.h"

#include <cmath>

namespace ZOR
{
static_assert(AIUtils::GenericDetectorClassId == classIdOf("GenericDetectorComponent"));

namespace
{
ObjectFactory* s_genericDetectorConditioners = nullptr;

// The collision filter of the phantoms the detector looks for.
constexpr u32 GenericDetectorPhantomFilter = 4;

void serializeGenericDetectType(CSerializerObject* serializer, const char* name, u32& type)
{
    i32 raw = static_cast<i32>(type);
    serializer->SerializeEnumBegin(name, raw);
    if (serializer->IamDescriptor())
    {
        static const char* const names[] = {"Player",
                                            "Dog",
                                            "PlayerOrDog",
                                            "HitFlag2",
                                            "HitNot32",
                                            "ThrownObject",
                                            "ArcadeSequence",
                                            "None",
                                            "ReactiveCharacter",
                                            "PlayerWithItemAtWaist",
                                            "HitFlag32",
                                            "InteractiveItem",
                                            "Vehicle",
                                            "Torchlight",
                                            "ArmedGrenade",
                                            "WendleNpc"};
        static const i32 order[] = {0, 1, 2, 3, 4, 5, 6, 8, 7, 9, 10, 11, 12, 13, 14, 15};
        for (i32 value : order)
            serializer->SerializeEnumVar(value, names[value]);
    }
    serializer->SerializeEnumEnd();
    type = static_cast<u32>(raw);
}

bool isTavishGoingDepth(const LKF_Tavish& tavish)
{
    const BasicStateMachine& machine = tavish.m_stateMachine;
    return machine.m_currentStateId == GenericDetectorComponent::GoDepthStateId ||
           machine.m_queuedStateId == GenericDetectorComponent::GoDepthStateId;
}
} // namespace

void GenericDetectorConditioner::SerializeImpl(CSerializerObject*, u32) {}

void GenericDetectorConditioner_CheckSpeedAbove::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GenericDetectorConditioner");
    GenericDetectorConditioner::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GenericDetectorConditioner");
    serializer->Serialize("speedThreshold", m_speedThreshold);
}

bool GenericDetectorConditioner_CheckSpeedAbove::agrees(const Actor* actor) const
{
    const PhysComponent* phys = actor != nullptr ? actor->GetComponent<PhysComponent>() : nullptr;
    if (phys == nullptr)
        return false;
    const Vec2d& speed = phys->getSpeed();
    return speed.x * speed.x + speed.y * speed.y > m_speedThreshold * m_speedThreshold;
}

void GenericDetectorComponent::setConditionerFactory(ObjectFactory* factory)
{
    s_genericDetectorConditioners = factory;
}

ObjectFactory* GenericDetectorComponent::getConditionerFactory()
{
    return s_genericDetectorConditioners;
}

GenericDetectorComponent::~GenericDetectorComponent()
{
    for (GenericDetectorConditioner* conditioner : m_conditioners)
        delete conditioner;
    m_conditioners.clear();
}

void GenericDetectorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ShapeDetectorComponent");
    ShapeDetectorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ShapeDetectorComponent");
    serializeGenericDetectType(serializer, "detectType1", m_detectType1);
    serializeGenericDetectType(serializer, "detectType2", m_detectType2);
    u32 itemType = static_cast<u32>(m_itemType);
    LKF_InteractiveGenComponent::serializeItemTypeField(serializer, "itemType", itemType);
    m_itemType = static_cast<i32>(itemType);
    serializer->Serialize("detectHidden", m_detectHidden);
    if (s_genericDetectorConditioners != nullptr || !serializer->isReading())
        serializer->Serialize("conditioners", m_conditioners, s_genericDetectorConditioners, flags);
    else
    {
        // Without the game's conditioner factory nothing can be made: the
        // stored conditioners are read against an empty factory and dropped.
        ObjectFactory none("GenericDetectConditioners");
        serializer->Serialize("conditioners", m_conditioners, &none, flags);
    }
}

void GenericDetectorComponent::onActivate()
{
    m_hitMemoryTime = 0.0f;
}

void GenericDetectorComponent::onFinalizeLoad()
{
    ShapeDetectorComponent::onFinalizeLoad();
    m_hitMemoryTime = 0.0f;
    if (m_actor != nullptr)
        m_actor->registerEvent(LKF_EventHit::GetClassCRCStatic(), this);
    m_linkComponent = m_actor != nullptr ? m_actor->GetComponent<LinkComponent>() : nullptr;
    initializeChildrenToDetect();
}

void GenericDetectorComponent::onEvent(Event* event)
{
    ShapeDetectorComponent::onEvent(event);
    if (event == nullptr || !event->IsClassCRC(LKF_EventHit::GetClassCRCStatic()))
        return;
    const i32 hitType = static_cast<i32>(static_cast<const LKF_EventHit*>(event)->getHitType());
    f32 memory = 0.0f;
    switch (m_detectType1)
    {
    case HitFlag32:
        memory = (hitType & 32) != 0 ? 0.5f : 0.0f;
        break;
    case HitNot32:
        memory = hitType != 32 ? 0.3f : 0.0f;
        break;
    case HitFlag2:
        memory = (hitType & 2) != 0 ? 0.5f : 0.0f;
        break;
    default:
        break;
    }
    if (memory <= 0.0f)
        return;
    m_hitMemoryTime = memory;
    m_actorsInside.push_back(ActorRef(event->getSender()));
}

void GenericDetectorComponent::initializeChildrenToDetect()
{
    m_childrenToDetect.clear();
    const LinkComponent* links = m_linkComponent;
    if (links == nullptr && m_actor != nullptr)
        links = m_actor->GetComponent<LinkComponent>();
    if (links == nullptr)
        return;
    AIUtils::LinkIterator it(links);
    while (Actor* child = it.getNextActorWithTag(StringID(AIUtils::DetectTagId)))
        m_childrenToDetect.push_back(ActorRef(child->getRef()));
}

template <typename C>
bool GenericDetectorComponent::isComponentInsideShape(const Actor* actor) const
{
    return actor != nullptr && actor->GetComponent<C>() != nullptr && isActorInsideShape(actor);
}

bool GenericDetectorComponent::isActorInsideShape(const Actor* actor) const
{
    const PhysShape* shape = getActiveShape();
    if (actor == nullptr || m_actor == nullptr || shape == nullptr)
        return false;
    if (DepthRange(m_actor->getDepth()) != DepthRange(actor->getDepth()))
        return false;
    if (containsActor(m_actorsInside, ActorRef(actor->getRef())))
        return true;
    const Vec2d here = m_actor->get2DPos();
    const Vec2d there = actor->get2DPos();
    bool anyShapeComponent = false;
    for (const ActorComponent* component : actor->getComponents())
    {
        if (component == nullptr || !component->IsClassCRC(ShapeComponent::GetClassCRCStatic()))
            continue;
        anyShapeComponent = true;
        const PhysShape* other = static_cast<const ShapeComponent*>(component)->getCurrentShape();
        if (other == nullptr)
            continue;
        FixedArray<SCollidableContact, 31> contacts;
        if (AIUtils::collideShapes(here, there, m_actor->getAngle(), actor->getAngle(), shape, other, contacts))
            return true;
    }
    if (anyShapeComponent)
        return false;
    if (!shape->IsClassCRC(PhysShapePolygon::GetClassCRCStatic()))
        return false;
    // The polygon is placed turned by the actor's angle: the offset goes
    // into its frame turned back by that angle.
    const Vec2d d(there.x - here.x, there.y - here.y);
    const f32 a = m_actor->getAngle();
    const f32 c = std::cos(a), s = std::sin(a);
    return static_cast<const PhysShapePolygon*>(shape)->isPointInside(Vec2d(d.x * c + d.y * s, d.y * c - d.x * s));
}

void GenericDetectorComponent::checkTavish()
{
    GameManager* manager = GameManager::s_instance;
    if (manager == nullptr)
        return;
    Actor* player = AIUtils::getActor(manager->getMainActivePlayer());
    if (!isComponentInsideShape<LKF_Tavish>(player))
        return;
    const LKF_Tavish* tavish = player->GetComponent<LKF_Tavish>();
    // detectHidden lets the player count while hidden and while changing
    // depth layer alike, as the phantom test does.
    if (!m_detectHidden && (tavish->getHidden() || isTavishGoingDepth(*tavish)))
        return;
    addActorUnique(ActorRef(player->getRef()));
}

void GenericDetectorComponent::checkDog()
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    Actor* dog = manager != nullptr ? manager->getDog() : nullptr;
    if (isComponentInsideShape<DOGController>(dog))
        addActorUnique(ActorRef(dog->getRef()));
}

bool GenericDetectorComponent::meetsType(const Actor* actor, u32 type) const
{
    if (actor == nullptr)
        return false;
    switch (type)
    {
    case Player:
    {
        const LKF_Tavish* tavish = actor->GetComponent<LKF_Tavish>();
        return tavish != nullptr && (m_detectHidden || (!tavish->getHidden() && !isTavishGoingDepth(*tavish)));
    }
    case Dog:
        return actor->GetComponent<DOGController>() != nullptr;
    case PlayerOrDog:
        return meetsType(actor, Player) || meetsType(actor, Dog);
    case ThrownObject:
    {
        const LKF_ThrowableObject* thrown = actor->GetComponent<LKF_ThrowableObject>();
        return thrown != nullptr && thrown->isThrown() && !thrown->isGrabbed() &&
               (m_itemType == -1 || static_cast<i32>(thrown->getItemType()) == m_itemType);
    }
    case ArcadeSequence:
        return actor->GetComponent<GameAndWatchComponent>() != nullptr;
    case ReactiveCharacter:
        return actor->GetComponent<LKF_Actor_Rea>() != nullptr;
    case PlayerWithItemAtWaist:
    {
        const LKF_Tavish* tavish = actor->GetComponent<LKF_Tavish>();
        return tavish != nullptr && tavish->ItemAtWaistIsType(static_cast<u32>(m_itemType));
    }
    case InteractiveItem:
    {
        const LKF_InteractiveGenComponent* item = actor->GetComponent<LKF_InteractiveGenComponent>();
        return item != nullptr && (item->getInteractKind() == 8 || item->getInteractKind() == 22) &&
               static_cast<i32>(item->getItemType()) == m_itemType;
    }
    case Vehicle:
        return actor->GetComponent<LKF_Vehicle>() != nullptr;
    case Torchlight:
        return actor->GetComponent<LKF_Torchlight>() != nullptr;
    case ArmedGrenade:
    {
        const LKF_Grenade* grenade = actor->GetComponent<LKF_Grenade>();
        return grenade != nullptr && grenade->isThrown() && grenade->isArmed() &&
               (m_itemType == -1 || static_cast<i32>(grenade->getItemType()) == m_itemType);
    }
    case WendleNpc:
        return actor->GetComponent<Wendle>() != nullptr;
    default:
        return false;
    }
}

void GenericDetectorComponent::phantomQuery()
{
    const PhysWorld* world = PhysWorld::getptr();
    const PhysShape* shape = getActiveShape();
    if (world == nullptr || shape == nullptr || m_actor == nullptr)
        return;
    const Vec2d at = getShapePos();
    PhysContactsContainer contacts;
    world->collidePhantoms(at, at, m_actor->getAngle(), shape, m_actor->getDepth(), GenericDetectorPhantomFilter,
                           contacts);
    for (const SCollidableContact& contact : contacts)
    {
        Actor* owner = AIUtils::getActor(contact.m_ownerRef);
        if (owner == nullptr || owner == m_actor)
            continue;
        const ActorRef ref(owner->getRef());
        if (containsActor(m_actorsInside, ref))
            continue;
        if (meetsType(owner, m_detectType1) || meetsType(owner, m_detectType2))
            m_actorsInside.push_back(ref);
    }
}

void GenericDetectorComponent::applyConditioners()
{
    for (const GenericDetectorConditioner* conditioner : m_conditioners)
    {
        if (conditioner == nullptr)
            continue;
        ActorList kept;
        for (const ActorRef& ref : m_actorsInside)
        {
            const Actor* actor = AIUtils::getActor(ref);
            if (actor != nullptr && conditioner->agrees(actor))
                kept.push_back(ref);
        }
        copyActorList(m_actorsInside, kept);
    }
}

void GenericDetectorComponent::Update(f32 dt)
{
    ShapeDetectorComponent::Update(dt);
    if (m_hitMemoryTime > 0.0f)
        m_hitMemoryTime -= dt;
    else
        m_actorsInside.clear();
    if (getActiveShape() == nullptr || m_disabled)
        return;

    if (!m_childrenToDetect.empty())
    {
        m_actorsInside.clear();
        for (const ActorRef& ref : m_childrenToDetect)
        {
            const Actor* child = AIUtils::getActor(ref);
            if (child != nullptr && isActorInsideShape(child))
                m_actorsInside.push_back(ref);
        }
    }
    else
    {
        const auto pairIs = [this](u32 type) {
            return (m_detectType1 == type && m_detectType2 == None) || (m_detectType1 == None && m_detectType2 == type);
        };
        if (pairIs(Player))
            checkTavish();
        else if (pairIs(Dog))
            checkDog();
        else if (pairIs(PlayerOrDog))
        {
            checkTavish();
            checkDog();
        }
        else if (pairIs(PlayerWithItemAtWaist))
        {
            GameManager* manager = GameManager::s_instance;
            Actor* player = manager != nullptr ? AIUtils::getActor(manager->getMainActivePlayer()) : nullptr;
            if (isComponentInsideShape<LKF_Tavish>(player) &&
                player->GetComponent<LKF_Tavish>()->ItemAtWaistIsType(static_cast<u32>(m_itemType)))
                addActorUnique(ActorRef(player->getRef()));
        }
        else
            phantomQuery();
    }
    applyConditioners();
}

void GenericDetectorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ShapeDetectorComponent_Template");
    ShapeDetectorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ShapeDetectorComponent_Template");
    serializer->Serialize("unused", m_unused);
}

void refreshGenericDetector(ActorComponent* detector)
{
    if (detector != nullptr && detector->IsClassCRC(GenericDetectorComponent::GetClassCRCStatic()))
        static_cast<GenericDetectorComponent*>(detector)->initializeChildrenToDetect();
}
} // namespace ZOR
