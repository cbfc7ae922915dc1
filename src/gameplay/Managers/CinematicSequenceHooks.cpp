#include "gameplay/Managers/CinematicSequenceHooks.h"

#include "core/math/Transform3d.h"
#include "core/object/ObjectPath.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/localisation/SmartLocId.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "gameplay/AI/BTs/BTNode.h"
#include "gameplay/Components/Dialog/DialogActorComponent.h"
#include "gameplay/Components/Dialog/DialogSoundDescriptorComponent.h"
#include "gameplay/Components/Misc/MoveChildrenComponent.h"
#include "gameplay/Components/Misc/ViewportUIComponent.h"
#include "gameplay/GameplayEvents.h"
#include "gameplay/Managers/CinematicManager.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/Player.h"

namespace ZOR
{
namespace
{
// The target is the sequence's actor the path text names (as a path, else
// as an id); the player of the index gives its actor for the mode. The actor
// stands on the target, less its animation offset when asked.
void setPlayerPos(SequencePlayerComponent& sequence, Event* event)
{
    const auto* place = static_cast<const EventSequenceSetPlayerPos*>(event);
    const String8& text = place->getTargetPath();
    const Actor* target = sequence.getActorFromObjectPath(ObjectPath(text), StringID(text.cStr()));
    const GameManager* game = GameManager::s_instance;
    const Player* player = game != nullptr ? game->getPlayer(place->getPlayerIndex()) : nullptr;
    Actor* actor =
        player != nullptr
            ? player->getActorForMode(place->getPlayerMode(), game->getCurrentGameScreenClassId(), true).getActor()
            : nullptr;
    if (target == nullptr || actor == nullptr)
        return;
    Vec3d at = target->getPos();
    if (place->getSubtractAnimOffset())
    {
        if (const AnimLightComponent* anim = actor->GetComponent<AnimLightComponent>())
        {
            const Vec2d offset = anim->getOffset();
            at.x -= offset.x;
            at.y -= offset.y;
        }
    }
    actor->setPos(at);
}
} // namespace

void fillCinematicSequenceHooks(SequencePlayerHooks& hooks)
{
    hooks.recordPlayerPlacement = [](u32 playerIndex, const Actor* actor)
    {
        if (CinematicManager* cinematics = CinematicManager::s_instance)
            cinematics->recordPlayerPlacement(playerIndex, actor);
    };
    hooks.saveRecordedPlayersDepth = []()
    {
        if (CinematicManager* cinematics = CinematicManager::s_instance)
            cinematics->saveRecordedPlayersDepth();
    };
    hooks.playerActorOfChannel = [](const StringID& id) -> Actor*
    {
        CinematicManager* cinematics = CinematicManager::s_instance;
        return cinematics != nullptr ? cinematics->getActivePlayerActorOfChannel(id) : nullptr;
    };
    hooks.setPlayerPosEventClass = EventSequenceSetPlayerPos::GetClassCRCStatic();
    hooks.setPlayerPos = &setPlayerPos;
}

namespace gameplay
{
SequenceEventHooks makeSequenceEventHooks()
{
    SequenceEventHooks hooks;
    // Text events speak through the dialogue components; banner events show
    // the game manager's tutorial text.
    hooks.setBalloonOffset = [](Actor* actor, const Vec2d& offset)
    {
        if (DialogActorComponent* dialog = actor->GetComponent<DialogActorComponent>())
            dialog->m_balloonOffset = offset;
    };
    hooks.getTypingSound = [](Actor* actor, u32 styleIndex, StringID& soundId, f32& intervalSeconds) -> bool
    {
        const DialogSoundDescriptorComponent* descriptor = actor->GetComponent<DialogSoundDescriptorComponent>();
        if (descriptor == nullptr)
            return false;
        const DialogSoundDescriptorElement* element = descriptor->getElement(styleIndex);
        soundId = element->m_sound;
        intervalSeconds = element->m_duration;
        return true;
    };
    hooks.say =
        [](Actor* actor, Actor* sender, f32 charDelay, f32 holdTime, const String8& text, u32 styleIndex, f32 textSize)
    {
        EventAccelDialog pace;
        if (sender != nullptr)
            pace.setSender(sender->getRef());
        pace.setLetterDelay(charDelay);
        pace.setHoldTime(holdTime);
        pace.setHurry(false);
        actor->onEvent(&pace);
        EventInstructionDialog line;
        if (sender != nullptr)
            line.setSender(sender->getRef());
        SmartLocId literal;
        literal.m_literalText = text;
        literal.m_useLiteral = true;
        line.setText(literal);
        line.setMood(styleIndex);
        line.setTextSize(textSize);
        actor->onEvent(&line);
    };
    hooks.showBanner = [](LocalisationId lineId, i32 padType)
    {
        if (GameManager* game = GameManager::s_instance)
            game->showTutorialText(lineId, padType);
    };
    hooks.hideBanner = []()
    {
        if (GameManager* game = GameManager::s_instance)
            game->hideTutorialText();
    };
    // Trajectories place actors in the space of a parent's moving-children
    // component and prefetch through an actor's viewport.
    hooks.findMoveChildren = [](Actor* parent) -> ActorComponent*
    { return parent->GetComponent<MoveChildrenComponent>(); };
    hooks.isMoveChildrenActive = [](const ActorComponent* component)
    { return static_cast<const MoveChildrenComponent*>(component)->isActive(); };
    hooks.addMovingChild = [](ActorComponent* component, const ObjectRef& child, const StringID& anchor)
    { static_cast<MoveChildrenComponent*>(component)->addChild(child, anchor); };
    hooks.removeMovingChild = [](ActorComponent* component, const ObjectRef& child)
    { static_cast<MoveChildrenComponent*>(component)->removeChild(child); };
    hooks.setChildTransform =
        [](ActorComponent* component, const ObjectRef& child, const Transform3d& local, i32 flipOperation)
    {
        static_cast<MoveChildrenComponent*>(component)->setChildTransform(
            child, local, static_cast<ChildInfo::FlipOperation>(flipOperation));
    };
    hooks.viewportView = [](Actor* actor) -> View*
    {
        const ViewportUIComponent* viewport = actor->GetComponent<ViewportUIComponent>();
        return viewport != nullptr ? viewport->getView() : nullptr;
    };
    // Behaviour-tree events read their node with the node templates' factory.
    hooks.btNodeTemplateFactory = &getBTNodeTemplateFactory;
    return hooks;
}
} // namespace gameplay
} // namespace ZOR
