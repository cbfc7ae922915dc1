#pragma once

#include "core/container/vector.h"
#include "core/error/Assert.h"
#include "core/object/IRTTIObject.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/picking/Pickable.h"

// The middle level of the classic AI: a behaviour owns actions and runs one
// of them at a time (the current action). The AI component runs one
// behaviour; every frame it calls the behaviour's update, which calls the
// current action's update. Events reaching the component go to the current
// behaviour and on to its current action (EventSetOriginalSender to every
// action). An action reports its end with onActionFinished; a behaviour with
// nothing more to do calls its component's onBehaviorFinished.
//
// Behaviours are made from shared templates (TemplateAIBehavior, found by
// their name), created and given their template by the component, and
// initialised with the actor at the component's load: init caches the
// components, calls onActorLoaded (where concrete behaviours create their
// actions with createAiAction) and initialises those actions.

namespace ZOR
{
class Actor;
class AIAction;
class AIAction_Template;
class AIBehavior;
class AIComponent;
class AnimatedComponent;
class AnimLightComponent;
class CSerializerObject;
class Event;
class FXControllerComponent;
class ObjectFactory;
class SoundComponent;

class TemplateAIBehavior : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TemplateAIBehavior, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    TemplateAIBehavior() = default;
    ~TemplateAIBehavior() override = default;
    TemplateAIBehavior(const TemplateAIBehavior&) = delete;
    TemplateAIBehavior& operator=(const TemplateAIBehavior&) = delete;

    // ---- virtual operations, in slot order (after the identity family)
    // A new behaviour of the class this template belongs to, owned by the
    // caller; each concrete template makes its own.
    virtual AIBehavior* createAIBehavior() const = 0;
    virtual bool onTemplateLoaded() { return true; }

    static const char* getObjName() { return nullptr; }
    const StringID& getName() const { return m_name; }

    StringID m_name = StringID(StringID::InvalidId);
};

// In the body of a behaviour template class: creation of its behaviour.
#define ZOR_DECLARE_AIBEHAVIOR_TEMPLATE_CREATION(BehaviorClass)                                                        \
public:                                                                                                                \
    ::ZOR::AIBehavior* createAIBehavior() const override                                                               \
    {                                                                                                                  \
        return BehaviorClass::CreateNewObjectStatic();                                                                 \
    }                                                                                                                  \
                                                                                                                       \
public:

class AIBehavior : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AIBehavior, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    AIBehavior() = default;
    // Deletes the actions onActorClearComponents did not.
    ~AIBehavior() override;
    AIBehavior(const AIBehavior&) = delete;
    AIBehavior& operator=(const AIBehavior&) = delete;

    // ---- virtual operations, in slot order (after the identity family)
    virtual void validate(bool& ok);
    // Concrete behaviours create their actions here.
    virtual void onActorLoaded(Pickable::HotReloadType hotReload) { (void)hotReload; }
    virtual void onResourceReady();
    virtual void onActorBecomeActive();
    virtual void onActorBecomeInactive();
    virtual void onForceMove();
    virtual void onFinalizeLoad();
    virtual void update(f32 dt);
    // EventSetOriginalSender to every action, any other event to the
    // current action.
    virtual void onEvent(Event* event);
    virtual void updateAnimInputs();
    virtual void updateSoundInputs();
    virtual void updateFxInputs();
    virtual bool isActivatedByEvent(Event* event)
    {
        (void)event;
        return false;
    }
    virtual void setData(Event* event) { (void)event; }
    // Concrete behaviours start their first action here.
    virtual void onActivate() = 0;
    // Deactivates the current action; no current action afterwards.
    virtual void onDeactivate();
    // Called by the current action when it is done.
    virtual void onActionFinished() {}
    virtual void onStartDestroy();
    // Every action's onActorClearComponents, then the action is deleted.
    virtual void onActorClearComponents();

    // ---- non-virtual
    // Stores both, caches the components, onActorLoaded, then init of every
    // action in order.
    void init(Actor* actor, AIComponent* component);
    // A new action of the template, appended and given its template (not
    // initialised); null for a null template.
    AIAction* createAiAction(const AIAction_Template* actionTemplate);
    // Deactivates the current action and activates action (with a new random
    // animation number). Nothing for null, nor for the current action
    // without restart.
    void setAction(AIAction* action, bool restart = false);

    void setTemplate(const TemplateAIBehavior* behaviorTemplate) { m_template = behaviorTemplate; }
    const TemplateAIBehavior* getTemplate() const { return m_template; }
    // The template as the class T this behaviour reads: the template that
    // created it (AIComponent::createAiBehavior) is the one it is given, so any other class is a
    // fault of this program, asserted. Null without template.
    template <typename T>
    const T* getTemplateAs() const
    {
        ZOR_ASSERT_MSG(m_template == nullptr || m_template->IsClassCRC(T::GetClassCRCStatic()),
                       "the template is not of the class the behaviour reads");
        return static_cast<const T*>(m_template);
    }
    // The template's name; the invalid id without template.
    StringID getName() const;
    Actor* getActor() const { return m_actor; }
    AIComponent* getAIComponent() const { return m_aiComponent; }
    AIAction* getCurrentAction() const { return m_currentAction; }
    const vector<AIAction*>& getActions() const { return m_actions; }
    bool isExtern() const { return m_isExtern; }
    void setExtern(bool isExtern) { m_isExtern = isExtern; }
    AnimLightComponent* getAnimLightComponent() const { return m_animLightComponent; }
    AnimatedComponent* getAnimatedComponent() const { return m_animatedComponent; }
    FXControllerComponent* getFXControllerComponent() const { return m_fxController; }
    SoundComponent* getSoundComponent() const { return m_soundComponent; }

protected:
    // Tells the component this behaviour has nothing more to do.
    void finishBehavior();
    void deleteActions();

    const TemplateAIBehavior* m_template = nullptr;
    AnimLightComponent* m_animLightComponent = nullptr;
    AnimatedComponent* m_animatedComponent = nullptr;
    FXControllerComponent* m_fxController = nullptr;
    SoundComponent* m_soundComponent = nullptr;
    Actor* m_actor = nullptr;
    AIComponent* m_aiComponent = nullptr;
    vector<AIAction*> m_actions;
    AIAction* m_currentAction = nullptr;
    bool m_isExtern = false;
};

// The AI-behaviour template registry that component templates read their
// behaviours from (the game interface's "AIBehaviors" factory once filled;
// null before).
ObjectFactory* getAIBehaviorTemplateFactory();
void setAIBehaviorTemplateFactory(ObjectFactory* factory);
} // namespace ZOR
