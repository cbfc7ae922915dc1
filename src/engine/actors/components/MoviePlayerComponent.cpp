#include "engine/actors/components/MoviePlayerComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/events/EventManager.h"
#include "engine/events/SequenceEvents.h"
#include "engine/hooks/ActorComponentHooks.h"
#include "engine/resources/Resource.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
EventManager* eventManager()
{
    return Singletons::m_this ? Singletons::m_this->m_eventManager : nullptr;
}
} // namespace

void MoviePlayerComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void MoviePlayerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("moviePath", m_moviePath);
    serializer->Serialize("audioTrack", m_audioTrack);
    serializer->Serialize("videoTrack", m_videoTrack);
    serializer->Serialize("autoPlay", m_autoPlay);
    serializer->Serialize("fadeInDuration", m_fadeInDuration);
    serializer->Serialize("fadeOutDuration", m_fadeOutDuration);
    serializer->Serialize("loadInMemory", m_loadInMemory);
    serializer->Serialize("playToTexture", m_playToTexture);
    serializer->Serialize("loop", m_loop);
    serializer->Serialize("playerOption1", m_playerOption1);
    serializer->Serialize("playerOption2", m_playerOption2);
}

MoviePlayerComponent::MoviePlayerComponent()
{
    m_moviePlayer.setListener(this);
}

void MoviePlayerComponent::onActorLoaded(Pickable::HotReloadType)
{
    const MoviePlayerComponent_Template* tpl = getTemplateAs<MoviePlayerComponent_Template>();
    if (!tpl || !m_actor)
        return;
    m_moviePlayer.setFadeInTime(tpl->m_fadeInDuration);
    m_moviePlayer.setFadeOutTime(tpl->m_fadeOutDuration);
    m_moviePlayer.setLoop(tpl->m_loop);
    m_moviePlayer.setOption1(tpl->m_playerOption1);
    m_moviePlayer.setOption2(tpl->m_playerOption2);
    m_textureComponent = m_actor->GetComponent<TextureGraphicComponent>();
    m_movieMaterial = tpl->m_defaultMaterial;
    if (m_textureComponent)
        m_initialMaterial = m_textureComponent->getMaterial();
    if (!tpl->m_moviePath.isEmpty())
    {
        const Resource::ResourceType type =
            tpl->m_loadInMemory ? Resource::ResourceType_Video : Resource::ResourceType_VideoStreamed;
        m_movieResource = m_actor->addResource(type, tpl->m_moviePath);
    }
}

void MoviePlayerComponent::onFinalizeLoad()
{
    const u32 classId = EventPlayMovie::GetClassCRCStatic();
    if (EventManager* events = eventManager())
        events->registerEvent(classId, this);
    if (m_actor)
        m_actor->registerEvent(classId, this);
}

void MoviePlayerComponent::onStartDestroy(bool)
{
    if (EventManager* events = eventManager())
        events->unregisterEvent(EventPlayMovie::GetClassCRCStatic(), this);
}

void MoviePlayerComponent::onBecomeInactive()
{
    stopMovie(false);
}

void MoviePlayerComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (!event || !event->IsClassCRC(EventPlayMovie::GetClassCRCStatic()))
        return;
    if (static_cast<const EventPlayMovie*>(event)->getPlay())
        m_playRequested = true;
    else
        m_moviePlayer.stop();
}

void MoviePlayerComponent::playMovie()
{
    const MoviePlayerComponent_Template* tpl = getTemplateAs<MoviePlayerComponent_Template>();
    m_playRequested = false;
    if (!tpl)
        return;
    if (tpl->m_playToTexture && m_textureComponent)
        m_moviePlayer.playToTexture(tpl->m_moviePath, tpl->m_audioTrack, tpl->m_videoTrack, tpl->m_loadInMemory,
                                    m_movieResource);
    else
        m_moviePlayer.play(tpl->m_moviePath, tpl->m_audioTrack, tpl->m_videoTrack, tpl->m_loadInMemory,
                           m_movieResource);
}

void MoviePlayerComponent::stopMovie(bool)
{
    m_moviePlayer.stop();
}

bool MoviePlayerComponent::canStartMovie() const
{
    const MoviePlayerComponent_Template* tpl = getTemplateAs<MoviePlayerComponent_Template>();
    if (!tpl)
        return false;
    const bool wanted = (tpl->m_autoPlay && !m_moviePlayer.hasTriedToPlay()) || tpl->m_loop || m_playRequested;
    if (!wanted)
        return false;
    if (m_movieResource.isValid() && !(m_actor && m_actor->getResourceContainer().isResourceLoaded(m_movieResource)))
        return false;
    // Read directly: a program without the game manager shows no loading
    // screen.
    const auto isLoadingScreenActive = actorComponentHooks().isLoadingScreenActive;
    return !(isLoadingScreenActive && isLoadingScreenActive());
}

void MoviePlayerComponent::Update(f32 dt)
{
    const u32 frame = Singletons::m_this ? Singletons::m_this->m_frameNumber : 0;
    if (m_lastUpdateFrame == frame)
        return;
    m_lastUpdateFrame = frame;

    if (m_moviePlayer.hasMovie())
    {
        m_playRequested = false;
        m_moviePlayer.update(dt);
    }
    else if (canStartMovie())
    {
        playMovie();
    }
    updateTextureOutput();
}

void MoviePlayerComponent::updateTextureOutput()
{
    const MoviePlayerComponent_Template* tpl = getTemplateAs<MoviePlayerComponent_Template>();
    if (!m_textureComponent || !tpl || !tpl->m_playToTexture)
        return;
    GFXMaterialTextureSet& slots = m_movieMaterial.getTextureSet();
    const ResourceID texture = m_moviePlayer.getTexture();
    if (texture.isValid())
    {
        if (slots.getTextureResID(TEXSET_ID_DIFFUSE) != texture)
        {
            slots.setTextureResID(TEXSET_ID_DIFFUSE, texture);
            m_textureComponent->setMaterial(m_movieMaterial);
        }
        return;
    }
    if (tpl->m_loop)
        return;
    const ResourceID& initial = m_initialMaterial.getTextureSet().getTextureResID(TEXSET_ID_DIFFUSE);
    if (slots.getTextureResID(TEXSET_ID_DIFFUSE) != initial)
    {
        slots.setTextureResID(TEXSET_ID_DIFFUSE, initial);
        m_textureComponent->setMaterial(m_movieMaterial);
    }
}
} // namespace ZOR
