// The marker events that 3D user properties raise on their actor: the
// animation side's default property-event sender.

#include "engine/actors/Actor.h"
#include "engine/animation/AnimMarkerEvent.h"
#include "engine/animation3D/Animation3D.h"

namespace ZOR
{
namespace
{
// The marker fields every property event shares: the property's name, no
// bone, no position, no sub-animation, the actor as sender.
void sendMarker(Actor& actor, AnimMarkerEvent& marker, const Animation3D::PropertyEvent& event)
{
    marker.m_name = event.m_name;
    marker.m_boneIndex = -1;
    marker.m_pos = Vec2d(0.0f, 0.0f);
    marker.m_subAnimName = StringID();
    marker.setSender(actor.getRef());
    actor.onEvent(&marker);
}
} // namespace

void Animation3D::sendPropertyEventToActor(Actor* actor, const PropertyEvent& event)
{
    if (actor == nullptr)
        return;
    switch (event.m_kind)
    {
    case PropertyEvent::Kind_Gameplay:
    {
        AnimGameplayEvent gameplay;
        gameplay.m_gameplayValue = 0;
        gameplay.m_gameplayFlag = event.m_gameplayFlag;
        sendMarker(*actor, gameplay, event);
        break;
    }
    case PropertyEvent::Kind_FX:
    {
        AnimFXEvent fx;
        fx.m_fxAction = 1;
        sendMarker(*actor, fx, event);
        break;
    }
    case PropertyEvent::Kind_Animation:
    {
        AnimAnimationEvent animation;
        sendMarker(*actor, animation, event);
        break;
    }
    }
}
} // namespace ZOR
