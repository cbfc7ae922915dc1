#pragma once

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/object/BaseObject.h"
#include "core/object/ObjectRef.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/events/IEventListener.h"
#include "engine/resources/ResourceContainer.h"
#include "gameplay/AI/ActorSpawner.h"

#include <map>

// The signs shown over actors (exclamation marks and the like). An actor asks
// for one by broadcasting LKF_EventPlaySignFeedback with itself as sender;
// the manager spawns the sign kind named by the event from its pool, keeps
// it on its target for the event's duration, fades it in and out and
// destroys it. One sign per target: a new request replaces the old sign.
// One instance, made by create in s_instance; the game interface
// initialises it, updates it before the world update and destroys it.

namespace ZOR
{
class Actor;
class Event;
class LKF_EventPlaySignFeedback;

// The sign kinds: one actor file per kind (the event's kind index indexes
// the list) and the fade speed. Reached through the alias
// "signfeedbackconfig".
class SignFeedbackManager_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SignFeedbackManager_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Factory;

    SignFeedbackManager_Template() = default;
    ~SignFeedbackManager_Template() override = default;

    vector<Path> m_signActorPaths;
    // Alpha change per second, fading in and out.
    f32 m_fadeSpeed = 0.0f;
};

// One shown sign.
struct SignFeedbackManager_Item
{
    ActorRef m_signActor;
    f32 m_timeLeft = -1.0f;
    f32 m_alpha = 0.0f;
    Vec2d m_offset = Vec2d(0.0f, 0.0f);
    f32 m_depthOffset = 0.0f;
    f32 m_graphicDepthOffset = 0.0f;
    bool m_followPosition = false;
    bool m_followFlip = false;
    bool m_started = false;
    StringID m_anim;

    // Advances the sign one frame; false when it is finished (its actor
    // gone, or faded out).
    bool update(f32 dt, f32 fadeSpeed, Actor* target);
    // Destroys the sign actor (when it still exists) and resets the fields.
    void clear();
};

class SignFeedbackManager : public BaseObject, public IEventListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SignFeedbackManager, BaseObject)

public:
    static constexpr u32 InvalidSignIndex = 0xFFFFFFFFu;

    static SignFeedbackManager* s_instance;

    // Replaces s_instance by a new manager.
    static void create();
    // destroyInternal, then deletes the instance and clears s_instance.
    static void destroy();

    SignFeedbackManager();
    ~SignFeedbackManager() override;
    SignFeedbackManager(const SignFeedbackManager&) = delete;
    SignFeedbackManager& operator=(const SignFeedbackManager&) = delete;

    // Loads the template of the alias "signfeedbackconfig", makes the sign
    // pools and starts listening to the sign requests.
    void init();
    // Uses tpl (not owned) in place of the aliased one and makes its pools.
    void useTemplate(const SignFeedbackManager_Template* tpl);
    void createResources();
    // Once per frame, before the world update.
    void update(f32 dt);
    // A map starts (the gameplay screen becomes active) or a checkpoint was
    // loaded: every sign is removed.
    void startMap() { clearItems(); }
    void onCheckpointLoaded() { clearItems(); }
    void unloadGameResources() { releaseResources(); }
    void releaseResources();
    // Releases the pools and the template and stops listening.
    void destroyInternal();

    // LKF_EventPlaySignFeedback: a sign over its sender.
    void onEvent(Event* event) override;
    // Keeps sign (a spawned sign actor) over target as the request asks,
    // in place of the target's current sign.
    void showSign(const ActorRef& target, const ActorRef& sign, const LKF_EventPlaySignFeedback& request);

    bool isListening() const { return m_listening; }
    const SignFeedbackManager_Template* getTemplate() const { return m_template; }
    u32 getSpawnerCount() const { return m_spawners.size(); }
    ActorSpawner* getSpawner(u32 index) { return index < m_spawners.size() ? m_spawners[index] : nullptr; }
    const std::map<ActorRef, SignFeedbackManager_Item>& getItems() const { return m_items; }

private:
    void clearItems();
    void clearSpawners();

    const SignFeedbackManager_Template* m_template = nullptr;
    Path m_templatePath;
    ResourceContainer m_resources;
    bool m_resourcesRegistered = false;
    vector<ActorSpawner*> m_spawners; // owned
    std::map<ActorRef, SignFeedbackManager_Item> m_items;
    bool m_listening = false;
};
} // namespace ZOR
