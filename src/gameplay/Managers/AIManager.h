#pragma once

#include "core/container/SafeArray.h"
#include "core/container/map.h"
#include "core/container/vector.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/scene/DepthRange.h"

// Which actors share a depth layer, and their AI data (the faction). AI,
// behaviour-tree, faction and plug components register their actor while
// active and move it when its depth changes. A layer holds the AI data of
// its actors and exists only while it holds at least one.

namespace ZOR
{
class Actor;

class AIData
{
public:
    virtual ~AIData() = default;
    u32 m_faction = 0;
};

class AIManager
{
public:
    struct DepthRangeData
    {
        DepthRange depth;
        // Ordered by the actors' 32-bit ids; the layer owns the data.
        map<ActorRef, AIData*> actors;
    };

    static AIManager* s_instance;
    static void create();
    static void destroy();

    AIManager() = default;
    // Deletes every layer with the AI data it holds. Virtual: the game's
    // manager derives from this one and is destroyed through s_instance.
    virtual ~AIManager();
    AIManager(const AIManager&) = delete;
    AIManager& operator=(const AIManager&) = delete;

    // Registers the actor in the layer and returns the AI data it now has:
    // data when given (the manager owns it from now on, and deletes the
    // data it replaces), else the data it already had there, else new data.
    AIData* addActor(ActorRef actor, const DepthRange& depth, AIData* data);
    AIData* addActor(ActorRef actor, const DepthRange& depth) { return addActor(actor, depth, nullptr); }
    // Deletes the actor's data in the layer; an emptied layer goes.
    void removeActor(ActorRef actor, const DepthRange& depth);
    // Moves the actor with its data from one layer to another (new data
    // when it was not registered at from).
    void changeDepth(ActorRef actor, const DepthRange& from, const DepthRange& to);
    AIData* getAIData(ActorRef actor, const DepthRange& depth) const;
    // Appends the live actors of the layer, in the layer's order.
    void getActorsFromLayer(const DepthRange& depth, SafeArray<Actor*>& out) const;

    // A new record with faction 0, in memory category 18.
    virtual AIData* allocateAiData();

    // The AI components' side of registration, each a no-op without a
    // manager: the actor enters the layer of its depth with the faction,
    // leaves that layer, or has its faction there changed when registered.
    static void registerActorFaction(const Actor& actor, u32 faction);
    static void unregisterActor(const Actor& actor);
    static void setActorFaction(const Actor& actor, u32 faction);

    u32 getLayerCount() const { return m_layers.size(); }

private:
    DepthRangeData* findLayer(const DepthRange& depth) const;
    void removeLayer(DepthRangeData* layer);

    vector<DepthRangeData*> m_layers;
};

// What two factions do to each other. No pair has any interaction in this
// library: nothing sets FactionManager::s_template, and with no table every
// answer is none. A table set there (a class derived from this one) answers
// with its own bits.
class FactionManager_Template
{
public:
    enum Interaction : u32
    {
        Interaction_Enemy = 0,
        Interaction_Hit = 1,
        Interaction_ReceiveDamage = 2,
        Interaction_Count
    };

    virtual ~FactionManager_Template() = default;

    // The interaction bits of faction a towards faction b.
    virtual u32 interactionsOf(u32 factionA, u32 factionB) const
    {
        (void)factionA;
        (void)factionB;
        return 0;
    }

    static u32 getInteractions(u32 factionA, u32 factionB);
    static bool hasInteraction(u32 factionA, u32 factionB, Interaction interaction)
    {
        return (getInteractions(factionA, factionB) & (1u << interaction)) != 0;
    }
};

class FactionManager
{
public:
    // Nothing in this library sets it; the queries answer without it.
    static FactionManager_Template* s_template;
};

inline u32 FactionManager_Template::getInteractions(u32 factionA, u32 factionB)
{
    return FactionManager::s_template != nullptr ? FactionManager::s_template->interactionsOf(factionA, factionB) : 0u;
}
} // namespace ZOR
