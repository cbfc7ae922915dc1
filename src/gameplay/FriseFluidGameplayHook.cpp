#include "gameplay/FriseFluidGameplayHook.h"

#include "engine/actors/Actor.h"
#include "engine/display/frieze/DataFluid.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace gameplay
{
bool passFriseFluidEvent(Event* event, DataFluid& fluid)
{
    if (event == nullptr)
        return false;
    if (event->IsClassCRC(EventStickOnPolyline::GetClassCRCStatic()))
    {
        const EventStickOnPolyline* stick = static_cast<const EventStickOnPolyline*>(event);
        const ObjectRef sender = stick->getSender();
        if (!stick->getIsSticked())
            fluid.removeActor(sender, 0.0f, false);
        else if (const Actor* actor = ActorRef(sender).getActor())
            // Pressed down where it stands: sized by the distance from its
            // position to its base.
            fluid.addActor(sender, 0.0f, actor->getRadius(), 1.0f, stick->getWeight(), false, false);
        return true;
    }
    if (event->IsClassCRC(EventSwiming::GetClassCRCStatic()))
    {
        const EventSwiming* swim = static_cast<const EventSwiming*>(event);
        if (swim->getEntering())
            fluid.addActor(swim->getSwimmer(), swim->getFluidParamA(), swim->getFluidParamB(), swim->getFluidParamC(),
                           swim->getFluidParamD(), swim->getFluidFlagA(), swim->getFluidFlagB());
        else
            fluid.removeActor(swim->getSwimmer(), swim->getFluidParamA(), swim->getFluidFlagB());
        return true;
    }
    if (event->IsClassCRC(EventSwimingPlouf::GetClassCRCStatic()))
    {
        const EventSwimingPlouf* splash = static_cast<const EventSwimingPlouf*>(event);
        fluid.sendPerturbation(splash->getPos(), splash->getSplashA(), splash->getSplashB(), splash->getSplashFlag(),
                               1.0f);
        return true;
    }
    return false;
}

bool queryWaterPosition(const ObjectRef& actorRef, const ObjectRef& sender, Vec2d& position)
{
    Actor* actor = ActorRef(actorRef).getActor();
    if (actor == nullptr)
        return false;
    EventQueryWaterInfluence query;
    query.setSender(sender);
    query.setInfluencePos(actor->get2DPos());
    actor->onEvent(&query);
    position = query.getInfluencePos();
    return true;
}

void playFluidFx(const ObjectRef& fxActorRef, const ObjectRef& sender, const StringID& name, const Vec3d& position)
{
    Actor* actor = ActorRef(fxActorRef).getActor();
    if (actor == nullptr)
        return;
    EventPlayFX play;
    play.setSender(sender);
    play.setFxName(name);
    play.setFxPos(position);
    play.setUsePos(true);
    actor->onEvent(&play);
}
} // namespace gameplay
} // namespace ZOR
