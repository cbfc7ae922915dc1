#pragma once

#include "core/container/vector.h"
#include "gameplay/Components/Trigger/Detector/ShapeDetectorComponent.h"

// The game's all-purpose zone detector. Every update it refills the
// detector's list with the actors inside its shape: either the actors linked
// with the tag "Detect" (then the detection types are not used), or the
// actors that meet one of two detection types (the player, the dog, thrown
// objects, armed grenades, vehicles, hit senders, ...). Conditioners then
// drop entries that do not agree, in list order.

namespace ZOR
{
class Actor;
class LinkComponent;
class ObjectFactory;

// Filters a generic detector's list: an entry stays when it agrees (the
// base agrees with every actor).
class GenericDetectorConditioner : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GenericDetectorConditioner, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    ~GenericDetectorConditioner() override = default;
    virtual bool agrees(const Actor* actor) const { return actor != nullptr; }
};

// Agrees with actors whose physics speed is strictly above the threshold;
// an actor without a PhysComponent does not agree.
class GenericDetectorConditioner_CheckSpeedAbove : public GenericDetectorConditioner
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GenericDetectorConditioner_CheckSpeedAbove, GenericDetectorConditioner)
    ZOR_DECLARE_SERIALIZE()

public:
    bool agrees(const Actor* actor) const override;

    f32 m_speedThreshold = 0.0f;
};

class GenericDetectorComponent : public ShapeDetectorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GenericDetectorComponent, ShapeDetectorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum DetectType : u32
    {
        Player = 0,
        Dog = 1,
        PlayerOrDog = 2,
        HitFlag2 = 3,
        HitNot32 = 4,
        ThrownObject = 5,
        ArcadeSequence = 6,
        None = 7,
        ReactiveCharacter = 8,
        PlayerWithItemAtWaist = 9,
        HitFlag32 = 10,
        InteractiveItem = 11,
        Vehicle = 12,
        Torchlight = 13,
        ArmedGrenade = 14,
        WendleNpc = 15,
    };
    // The player's go-depth state ("STATE_GODEPTH").
    static constexpr u32 GoDepthStateId = 0x88580CFBu;

    GenericDetectorComponent() = default;
    ~GenericDetectorComponent() override;

    void Update(f32 dt) override;
    // The base's work, the hit registration, the link lookup and the
    // "Detect" children.
    void onFinalizeLoad() override;
    // The base's handling, then the hit senders (by the first type only).
    void onEvent(Event* event) override;
    // Forgets the hit memory.
    virtual void onActivate();

    // Rebuilds the list of children to detect: the link children tagged
    // "Detect" that resolve to actors, in link order.
    void initializeChildrenToDetect();
    const ActorList& getChildrenToDetect() const { return m_childrenToDetect; }

    // Same depth range, then the shapes of the actor's ShapeComponents, or
    // (without any) its position against a polygon detection shape.
    bool isActorInsideShape(const Actor* actor) const;
    // False without a component C, else isActorInsideShape (used for the
    // player character and the dog).
    template <typename C>
    bool isComponentInsideShape(const Actor* actor) const;
    void checkTavish();
    void checkDog();
    // Whether the actor meets that type (the shape-independent test).
    bool meetsType(const Actor* actor, u32 type) const;

    u32 m_detectType1 = Player;
    u32 m_detectType2 = None;
    i32 m_itemType = -1;
    bool m_detectHidden = true;
    vector<GenericDetectorConditioner*> m_conditioners; // owned

    f32 getHitMemoryTime() const { return m_hitMemoryTime; }

    // The factory the conditioners are made from on load (the game
    // interface's); without one, stored conditioners are dropped.
    static void setConditionerFactory(ObjectFactory* factory);
    static ObjectFactory* getConditionerFactory();

private:
    void phantomQuery();
    void applyConditioners();

    f32 m_hitMemoryTime = 0.0f;
    LinkComponent* m_linkComponent = nullptr;
    ActorList m_childrenToDetect;
};

class GenericDetectorComponent_Template : public ShapeDetectorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GenericDetectorComponent_Template, ShapeDetectorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(GenericDetectorComponent)

public:
    // Carried for the data format only.
    u32 m_unused = 0xFFFFFFFFu;
};

// Rebuilds the children to detect of a generic detector (nothing for another
// component): the shared AI helpers' DetectorHooks::refreshDetector, for
// when they hand a detection over.
void refreshGenericDetector(ActorComponent* detector);
} // namespace ZOR
