#pragma once

#include "core/error/Assert.h"
#include "core/math/Vec2d.h"
#include "core/object/IRTTIObject.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/picking/Pickable.h"

// The leaf level of the classic AI: an action does one thing on the actor
// (play an animation, walk, wait, fade...) and tells its behaviour when it is
// done (AIBehavior::onActionFinished). Actions are made from shared templates
// (AIAction_Template::createAIAction), owned by their behaviour, initialised
// with the actor at load and then activated, updated and deactivated any
// number of times.
//
// The base gives every action:
//  - onActivate: root-position mode when the template asks for it, the
//    contact timer, and the template's animation;
//  - update: root motion (the animation's root delta moves the actor; with a
//    stick-to-polyline body the move is swept against the environment);
//  - onEvent: the template's end marker finishes the action.
// An action finishing calls its behaviour from inside update or onEvent;
// whatever the caller does after that call in the same frame still happens.

namespace ZOR
{
class Actor;
class AIBehavior;
class AIComponent;
class AnimatedComponent;
class AnimLightComponent;
class CSerializerObject;
class Event;
class FXControllerComponent;
class ObjectFactory;
class StickToPolylinePhysComponent;
struct SCollidableContact;
class AIAction;

class AIAction_Template : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIAction_Template, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    // The animation id of "-": play nothing new, keep what plays.
    static constexpr u32 KeepAnimationId = 0x773632B7u;
    // MRK_AI_Stop.
    static constexpr u32 DefaultEndMarker = 0xD8A62641u;

    AIAction_Template() = default;
    ~AIAction_Template() override = default;
    AIAction_Template(const AIAction_Template&) = delete;
    AIAction_Template& operator=(const AIAction_Template&) = delete;

    // ---- virtual operations, in slot order (after the identity family)
    // A new action of the class this template belongs to, owned by the
    // caller; each concrete template makes its own.
    virtual AIAction* createAIAction() const = 0;
    virtual bool onTemplateLoaded() { return true; }

    static const char* getObjName() { return nullptr; }

    StringID m_animation = StringID(StringID::InvalidId);
    StringID m_endMarker = StringID(DefaultEndMarker);
    bool m_useRootPosition = false;
    bool m_finishOnContact = true;
    Vec2d m_rootMultiplier = Vec2d(1.0f, 1.0f);
    f32 m_contactDelay = 0.05f;
};

// In the body of an action template class: creation of its action class.
#define ZOR_DECLARE_AIACTION_TEMPLATE_CREATION(ActionClass)                                                            \
public:                                                                                                                \
    ::ZOR::AIAction* createAIAction() const override                                                                   \
    {                                                                                                                  \
        return ActionClass::CreateNewObjectStatic();                                                                   \
    }                                                                                                                  \
                                                                                                                       \
public:

class AIAction : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIAction, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    // At most this many contacts are gathered per root-motion sweep.
    static constexpr u32 MaxRootContacts = 31;

    AIAction() = default;
    ~AIAction() override = default;
    AIAction(const AIAction&) = delete;
    AIAction& operator=(const AIAction&) = delete;

    // ---- virtual operations, in slot order (after the identity family)
    // Registers the owning component for animation markers on the actor.
    virtual void onActorLoaded(Pickable::HotReloadType hotReload);
    virtual void onResourceReady() {}
    virtual void validate(bool& ok) { (void)ok; }
    virtual void onActorBecomeActive() {}
    virtual void onActorBecomeInactive() {}
    virtual void onForceMove() {}
    virtual void onFinalizeLoad() {}
    virtual void onStartDestroy() {}
    virtual void onActorClearComponents() {}
    // Root motion.
    virtual void update(f32 dt);
    // The template's end marker calls onEndMarkerReached.
    virtual void onEvent(Event* event);
    virtual void updateAnimInputs() {}
    virtual void updateSoundInputs() {}
    virtual void updateFxInputs() {}
    // Root-position mode per the template, the contact timer, the animation.
    virtual void onActivate();
    // Leaves root-position mode.
    virtual void onDeactivate();
    // Finishes the action.
    virtual void onEndMarkerReached();

    // ---- non-virtual
    // Stores the three, caches the actor's components, then onActorLoaded.
    void init(Actor* actor, AIComponent* component, AIBehavior* behavior);
    // Plays anim on the animated component (else the light one); nothing for
    // the invalid id or "-", so the animation already playing continues.
    void playAction(const StringID& anim);
    // Whether the playing animation has finished; false without animation.
    bool isAnimFinished() const;
    void activateRootPos(bool on);
    void updatePosition(f32 dt);
    bool isContactBlockingObstacle(const Vec2d& move, const SCollidableContact& contact) const;

    void setTemplate(const AIAction_Template* actionTemplate) { m_template = actionTemplate; }
    const AIAction_Template* getTemplate() const { return m_template; }
    // The template as the class T this action reads: the template that
    // created it (AIBehavior::createAiAction) is the one it is given, so any other class is a
    // fault of this program, asserted. Null without template.
    template <typename T>
    const T* getTemplateAs() const
    {
        ZOR_ASSERT_MSG(m_template == nullptr || m_template->IsClassCRC(T::GetClassCRCStatic()),
                       "the template is not of the class the action reads");
        return static_cast<const T*>(m_template);
    }
    Actor* getActor() const { return m_actor; }
    AIComponent* getAIComponent() const { return m_aiComponent; }
    AIBehavior* getBehavior() const { return m_behavior; }
    AnimLightComponent* getAnimLightComponent() const { return m_animLightComponent; }
    AnimatedComponent* getAnimatedComponent() const { return m_animatedComponent; }
    FXControllerComponent* getFXControllerComponent() const { return m_fxController; }
    StickToPolylinePhysComponent* getStickPhysComponent() const { return m_stickPhys; }
    bool isRootPositionActive() const { return m_rootPositionActive; }
    f32 getContactTimer() const { return m_contactTimer; }

protected:
    // Tells the behaviour the action is done (no behaviour: nothing).
    void finishAction();
    // The pushed actions' end: nothing in the first update after activation
    // (firstFrame, set there, is cleared), then finished once the actor is
    // stuck to a polyline again.
    void finishOnceLanded(bool& firstFrame);

    AnimLightComponent* m_animLightComponent = nullptr;
    AnimatedComponent* m_animatedComponent = nullptr;
    FXControllerComponent* m_fxController = nullptr;
    StickToPolylinePhysComponent* m_stickPhys = nullptr;
    Actor* m_actor = nullptr;
    AIComponent* m_aiComponent = nullptr;
    AIBehavior* m_behavior = nullptr;
    bool m_rootPositionActive = false;
    f32 m_contactTimer = 0.0f;
    const AIAction_Template* m_template = nullptr;
};

// The AI-action template registry that templates read their actions from
// (the game interface's "AIActions" factory once filled; null before).
ObjectFactory* getAIActionTemplateFactory();
void setAIActionTemplateFactory(ObjectFactory* factory);
} // namespace ZOR
