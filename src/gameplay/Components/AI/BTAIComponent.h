#pragma once

#include "core/archive/ArchiveMemory.h"
#include "engine/actors/components/IUpdateAnimInputCriteria.h"
#include "gameplay/AI/BTs/BehaviorTree.h"
#include "gameplay/Components/Misc/EntityComponent.h"

// Runs a behaviour tree for its actor. The template holds the cooked tree
// template and, once loaded, the blob every actor's tree instance is read
// from (one buffer per actor). Every frame the component draws one value of
// the shared generator (also while paused) and, unless a cinematic sequence
// holds the actor, updates the tree. It feeds the animated component the
// inputs Speed, SpeedX, SpeedY and a random input, then lets the running
// nodes set theirs; it registers its actor with the AI manager under its
// faction when the template asks for it, and unsticks the actor on
// EventDetach.
//
// A tree template whose root is missing gives a tree without root, which
// holds facts but does nothing each frame; a tree template with a child
// reference that names no template, or whose references loop or nest without
// end, is refused at load (logged): its components get no tree at all.
//
// Readable form (the cooking tool's descriptions):
//   {"class": "BTAIComponent_Template",
//    "treeTemplate": {"root": {"id": "ROOT"},
//                     "nodes": [{"class": "BTDecider_Template", "name": "ROOT",
//                                "children": [{"id": "WALK"}, {"template": {"class": ..., ...}}],
//                                "factsToRemove": ["SEEN"], "recheckCondition": false}, ...]},
//    "registerToAIManager": true, "faction": 1}
// A reference is {"id": name} or {"template": inline node template}; a
// timer's child reference is its "child".

namespace ZOR
{
class AnimatedComponent;
class EventBlockedByPolyline;
class EventStickOnPolylineUpdate;
class StickToPolylinePhysComponent;
class BTAIComponent_Template;

class BTAIComponent : public EntityComponent, private IUpdateAnimInputCriteria
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(BTAIComponent, EntityComponent, 0xEBC372C1u)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 Input_Speed = 0xFB6E8B46u;
    static constexpr u32 Input_SpeedX = 0xEE31B1BAu;
    static constexpr u32 Input_SpeedY = 0x1B7D047Du;
    static constexpr u32 Input_Random = 0x0D051E3Du;

    BTAIComponent() = default;
    // Destroys a tree onStartDestroy did not.
    ~BTAIComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onDepthChanged(f32 oldDepth, f32 newDepth) override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override { EntityComponent::validate(ok); }
    // Called back by the animated component when it refreshes its inputs.
    void updateAnimInput() override;

    // ---- added virtual operations
    virtual void processBlockedByPolylineEvent(EventBlockedByPolyline* event) { (void)event; }
    virtual void processStickToPolylineUpdate(EventStickOnPolylineUpdate* event) { (void)event; }

    // Sets the faction, and the AI manager's record when registered.
    void setFaction(u32 faction);
    void registerObjects();
    void unregisterObjects();

    BehaviorTree* getBehaviorTree() const { return m_tree; }
    // The tree's blackboard, null without a tree.
    Blackboard* getBlackboard() const { return m_tree != nullptr ? &m_tree->getBlackboard() : nullptr; }
    Actor* getActor() const { return m_actor; }
    AnimatedComponent* getAnimatedComponent() const { return m_animComponent; }
    StickToPolylinePhysComponent* getPhysComponent() const { return m_physComponent; }
    f32 getRandomValue() const { return m_randomValue; }
    bool isPausedBySequence() const { return m_pausedBySequence; }
    bool isRegistered() const { return m_registered; }
    u32 getFaction() const { return m_faction; }
    const BTAIComponent_Template* getBTTemplate() const;

private:
    void destroyTree();

    BehaviorTree* m_tree = nullptr;
    AnimatedComponent* m_animComponent = nullptr;
    StickToPolylinePhysComponent* m_physComponent = nullptr;
    f32 m_randomValue = 0.0f;
    bool m_pausedBySequence = false;
    bool m_registered = false;
    u32 m_faction = 0;
};

class BTAIComponent_Template : public EntityComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(BTAIComponent_Template, EntityComponent_Template, 0x90EB29DBu)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(BTAIComponent)

public:
    BTAIComponent_Template() = default;
    ~BTAIComponent_Template() override = default;

    // Loads the tree template and writes the instance blob.
    void onTemplateLoaded(bool hotReload) override;
    // Releases the tree template and the blob.
    void onTemplateDelete(bool hotReload) override;
    // A new tree instance (the caller owns it: BehaviorTree::destroyInstance),
    // or null (logged) without a blob.
    BehaviorTree* createTreeInstance() const;

    const BehaviorTree_Template& getTreeTemplate() const { return m_treeTemplate; }
    bool hasInstanceBlob() const { return m_blob.getLength() > 0; }

    BehaviorTree_Template m_treeTemplate;
    bool m_registerToAIManager = false;
    u32 m_faction = 0;

private:
    // Read with its own position by each instance creation (main thread).
    mutable ArchiveMemory m_blob;
};
} // namespace ZOR
