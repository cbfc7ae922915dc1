#include "gameplay/Components/Sound/SoundFactoriesRegistration.h"

#include "core/object/ObjectFactory.h"
#include "engine/actors/components/MusicComponent.h"
#include "engine/actors/components/UIMenuSoundComponent.h"
#include "engine/sound/SoundComponent.h"
#include "engine/sound/WwiseEvents.h"
#include "gameplay/Components/Sound/WwiseEnvironmentComponent.h"
#include "gameplay/Components/Sound/WwiseMultiPositionComponent.h"

namespace ZOR
{
namespace AudioSerializedData
{
namespace
{
template <typename T>
void add(ObjectFactory& factory)
{
    factory.RegisterObject<T>(T::GetClassCRCStatic());
}
} // namespace

void registerEvents(ObjectFactory& events)
{
    add<EventLoadWwiseBank>(events);
    add<EventUnloadWwiseBank>(events);
    add<EventSetWwiseState>(events);
    add<EventSetWwiseSwitch>(events);
    add<EventPlayWwiseEvent>(events);
    add<SendMetronomedEvent>(events);
    add<EventSetWwiseAuxBusEffect>(events);
    add<EventResetWwiseAuxBusEffect>(events);
    add<EventMusicCustomCue>(events);
    add<EventHeadphonesPlugged>(events);
    add<EventHeadphonesUnplugged>(events);
}

void registerComponents(ObjectFactory& components)
{
    add<SoundComponent>(components);
    add<UIMenuSoundComponent>(components);
    add<MusicComponent>(components);
    add<WwiseEnvironmentComponent>(components);
    add<WwiseMultiPositionComponent>(components);
}

void registerTemplateComponents(ObjectFactory& componentTemplates)
{
    add<SoundComponent_Template>(componentTemplates);
    add<MusicComponent_Template>(componentTemplates);
    add<UIMenuSoundComponent_Template>(componentTemplates);
    add<WwiseEnvironmentComponent_Template>(componentTemplates);
    add<WwiseMultiPositionComponent_Template>(componentTemplates);
}
} // namespace AudioSerializedData
} // namespace ZOR
