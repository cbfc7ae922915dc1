#pragma once

#include "core/container/map.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/types.h"

// The interactions the player can start: per interactive actor, the
// interaction it offers. One instance, made by createSingleton (memory
// category 10) in s_instance; destroy deletes it at shutdown.

namespace ZOR
{
class Actor;
class InGameInteraction;

class InteractionManager
{
public:
    using InteractionMap = map<ActorRef, InGameInteraction*>;

    static InteractionManager* s_instance;
    // The main character the interactions are offered to, and whether the
    // manager listens to it; both reset by createSingleton.
    static Actor* m_mainCharacter;
    static bool m_listenerAdded;

    // Replaces s_instance by a new manager (null when it cannot be made).
    static void createSingleton();
    // Deletes the instance through its destructor and clears s_instance.
    static void destroy();

    InteractionManager() = default;
    // Empties the map (the interactions belong to their actors).
    ~InteractionManager();
    InteractionManager(const InteractionManager&) = delete;
    InteractionManager& operator=(const InteractionManager&) = delete;

    // Once per frame, before the world update: forgets the interactions of
    // actors that no longer exist.
    void update(f32 dt);

    // The actor offers the interaction (null: offers none).
    void setInteraction(ActorRef actor, InGameInteraction* interaction);
    InGameInteraction* getInteraction(ActorRef actor) const;
    u32 getInteractionCount() const { return m_interactions.size(); }

private:
    InteractionMap m_interactions;
};

// The gameplay action and value of a keyboard key for the game manager, the
// weapons and the scope: this platform's keys already send the gameplay
// actions, so both pass unchanged.
void TranslateKeyboardGameplayActions(f32 value, const StringID& action, f32& outValue, StringID& outAction);
} // namespace ZOR
