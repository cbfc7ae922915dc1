#include "gameplay/GameplayStims.h"

#include "core/object/ObjectFactory.h"

namespace ZOR
{
void registerGameplayStimClasses(ObjectFactory& factory)
{
    factory.RegisterObject<EventStim>(EventStim::GetClassCRCStatic());
    factory.RegisterObject<HitStim>(HitStim::GetClassCRCStatic());
}
} // namespace ZOR
