#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"

// A barbed-wire obstacle that a character cuts through. Each cut is a hit of
// the cutting kind; the wire needs a number of cuts drawn at random between a
// minimum and a maximum, and a two-stage wire needs two such phases. When it
// gives way it plays its broken animation, switches itself off as an
// interactive, sends its broken event to the linked children and stays
// broken across checkpoints and saves. A vehicle tears it at once; other hits
// only make it shake. Its on state (the base's activated flag) is the broken
// look the player reads.

namespace ZOR
{
class AnimLightComponent;
class Event;
class LinkComponent;

class LKF_BarbedWire : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_BarbedWire, LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum WireKind : u32
    {
        WireKind_SingleStage = 0,
        WireKind_TwoStage = 1,
    };

    ~LKF_BarbedWire() override;

    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onCheckpointLoaded() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;
    void SerializePersistent(CSerializerObject* serializer, u32 flags) override;

    // Whether the next cut may open the way (the player picks its cutting
    // animation by it).
    bool getIsCloseToBreak() const;
    // Draws the cuts the current phase needs from the shared generator.
    void drawRequiredCuts();

    bool isBroken() const { return m_broken; }
    u32 getCuts() const { return m_cuts; }
    u32 getRequiredCuts() const { return m_requiredCuts; }
    u32 getStage() const { return m_stage; }
    // Owned; replaces (and frees) the previous one.
    void setBrokenEvent(Event* event);

    // Instance data (public for tests and tools).
    u32 m_wireKind = WireKind_SingleStage;
    u32 m_minCuts = 3;
    u32 m_maxCuts = 5;

private:
    void onHit(u32 hitType);
    void playFromStart(u32 anim);
    void playAnim(u32 anim);
    void breakWire(u32 anim);

    Event* m_brokenEvent = nullptr;
    bool m_broken = false;
    u32 m_cuts = 0;
    u32 m_requiredCuts = 0;
    u32 m_stage = 0;
    LinkComponent* m_linkComponent = nullptr;
    AnimLightComponent* m_animComponent = nullptr;
    bool m_hitRegistered = false;
};

class LKF_BarbedWire_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_BarbedWire_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_BarbedWire)
};
} // namespace ZOR
