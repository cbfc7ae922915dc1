#pragma once

#include "core/container/vector.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"
#include "engine/events/IEventListener.h"
#include "gameplay/AI/BTs/BTNode.h"
#include "gameplay/AI/BTs/Blackboard.h"

// A behaviour tree: the cooked tree template (a root reference and a list
// of named node templates that references may name) and the runtime tree of
// one actor (its root node, its blackboard, its actor).
//
// The runtime tree is built once per tree template as a prototype and
// written as a blob of its shape (writeInstanceBlob); every actor's instance
// is then read from the blob into one buffer that holds the tree object at
// its start and every node after it (createInstanceFromBlob), and released
// with destroyInstance. The root is updated every frame and is never
// activated or deactivated by the tree.

namespace ZOR
{
class Actor;
class Actor_Template;
class ArchiveMemory;
class Event;

class BehaviorTree_Template
{
    ZOR_DECLARE_SERIALIZE_STRUCT(BehaviorTree_Template)

public:
    BehaviorTree_Template() = default;
    // Deletes the root's inline template and the listed templates.
    ~BehaviorTree_Template();
    BehaviorTree_Template(const BehaviorTree_Template&) = delete;
    BehaviorTree_Template& operator=(const BehaviorTree_Template&) = delete;

    // The reference's inline template, else the first listed template named
    // by its id, else null.
    const BTNode_Template* getNodeFromRef(const BTNodeTemplate_Ref& ref) const;
    BTNode_Template* getUnconstNodeFromRef(const BTNodeTemplate_Ref& ref) const;
    // The root's onTemplateLoaded; false without a root or when a reference
    // below it resolves to nothing.
    bool onTemplateLoaded(bool hotReload, const Actor_Template* actorTemplate) const;
    void onTemplateDelete(bool hotReload) const;

    BTNodeTemplate_Ref m_root;
    vector<BTNode_Template*> m_nodes;
};

class BehaviorTree : public IEventListener
{
    ZOR_DECLARE_SERIALIZE_STRUCT(BehaviorTree)

public:
    BehaviorTree() = default;
    // Destroys the root (its destructor only when loaded in place, the
    // buffer being the owner's), then the blackboard.
    ~BehaviorTree() override;
    BehaviorTree(const BehaviorTree&) = delete;
    BehaviorTree& operator=(const BehaviorTree&) = delete;

    // ---- virtual operations, in slot order
    // Hands the event to the running path.
    void onEvent(Event* event) override;
    virtual void onBecomeActive();
    virtual void onBecomeInactive();

    // Builds the prototype: the root and every node reachable from it.
    void createFromTemplate(const BehaviorTree_Template* treeTemplate);
    // Gives every node its tree and template; from here on nodes know their
    // actor. A tree without template keeps its root (if any) untouched.
    void init(const BehaviorTree_Template* treeTemplate, Actor* actor);
    void setLoadedInPlace();
    // The root's update; its result is ignored. A tree without root does
    // nothing.
    void update(f32 dt);
    void updateAnimInput();

    BTNode* getRoot() const { return m_root; }
    Blackboard& getBlackboard() { return m_blackboard; }
    const Blackboard& getBlackboard() const { return m_blackboard; }
    const BehaviorTree_Template* getTemplate() const { return m_template; }
    Actor* getActor() const { return m_actor; }
    void setActor(Actor* actor) { m_actor = actor; }
    bool isLoadedInPlace() const { return m_loadedInPlace; }

    // Writes the shape of a prototype built from treeTemplate into blob
    // (cleared first): the buffer size, then the tree. False (logged) when
    // it cannot be written or the node registry is missing.
    [[nodiscard]] static bool writeInstanceBlob(const BehaviorTree_Template& treeTemplate, ArchiveMemory& blob);
    // A new instance read from blob into one buffer, loaded in place; null
    // (logged) when the blob is empty or cannot be read. The blob's read
    // position is used: one reader at a time.
    static BehaviorTree* createInstanceFromBlob(ArchiveMemory& blob);
    // Destroys an instance made by createInstanceFromBlob and frees its
    // buffer.
    static void destroyInstance(BehaviorTree* tree);

private:
    BTNode* m_root = nullptr;
    Blackboard m_blackboard;
    const BehaviorTree_Template* m_template = nullptr;
    Actor* m_actor = nullptr;
    bool m_loadedInPlace = false;
};
} // namespace ZOR
