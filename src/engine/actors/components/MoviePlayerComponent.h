#pragma once

#include "core/file/Path.h"
#include "engine/actors/ActorComponent.h"
#include "engine/display/GFXMaterial.h"
#include "engine/resources/ResourceID.h"
#include "engine/video/MoviePlayer.h"

// Lets an actor play a movie file, on screen or into the texture of the
// actor's textured graphic component. The component starts its movie by
// itself once (auto-play), again whenever none is open (loop), or when an
// EventPlayMovie asks it to (received on its actor and as a broadcast); the
// same event with its play flag false stops the movie. Movies start only once
// their resource has loaded and while the game shows no loading screen.

namespace ZOR
{
class TextureGraphicComponent;

class MoviePlayerComponent : public ActorComponent, public IMoviePlayerListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MoviePlayerComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    MoviePlayerComponent();
    ~MoviePlayerComponent() override = default;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Runs once per frame: keeps an open movie going, or starts one when
    // auto-play, loop or a request says so; then the texture output.
    void Update(f32 dt) override;
    // Player options from the template, the texture component and its
    // material, the movie resource.
    void onActorLoaded(Pickable::HotReloadType kind) override;
    // Listens for EventPlayMovie globally and on the actor.
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;
    void validate(bool& ok) override { ok = true; }

    // The movie-player notifications: nothing to do.
    void onMovieStarted() override {}
    void onMovieStopped() override {}
    void onMoviePaused() override {}
    void onFadeInEnded() override {}

    void playMovie();
    void stopMovie(bool unused);

    const MoviePlayer& getMoviePlayer() const { return m_moviePlayer; }
    MoviePlayer& getMoviePlayer() { return m_moviePlayer; }
    bool isPlayRequested() const { return m_playRequested; }
    u32 getLastUpdateFrame() const { return m_lastUpdateFrame; }
    TextureGraphicComponent* getTextureComponent() const { return m_textureComponent; }
    const GFX_MATERIAL& getMovieMaterial() const { return m_movieMaterial; }
    const GFX_MATERIAL& getInitialMaterial() const { return m_initialMaterial; }
    const ResourceID& getMovieResource() const { return m_movieResource; }

protected:
    MoviePlayer m_moviePlayer;
    u32 m_lastUpdateFrame = 0xFFFFFFFFu;
    TextureGraphicComponent* m_textureComponent = nullptr; // same actor, not owned
    GFX_MATERIAL m_movieMaterial;
    GFX_MATERIAL m_initialMaterial;
    ResourceID m_movieResource;
    bool m_playRequested = false;

private:
    bool canStartMovie() const;
    void updateTextureOutput();
};

class MoviePlayerComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MoviePlayerComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(MoviePlayerComponent)

public:
    MoviePlayerComponent_Template() = default;
    ~MoviePlayerComponent_Template() override = default;

    Path m_moviePath;
    i32 m_audioTrack = 0;
    i32 m_videoTrack = 0;
    bool m_autoPlay = true;
    f32 m_fadeInDuration = 0.0f;  // seconds
    f32 m_fadeOutDuration = 0.0f; // seconds
    // The movie resource is read whole into memory (true) or streamed.
    bool m_loadInMemory = false;
    bool m_playToTexture = false;
    bool m_loop = false;
    bool m_playerOption1 = true;
    bool m_playerOption2 = false;
    // Not cooked: the material the movie texture goes into.
    GFX_MATERIAL m_defaultMaterial;
};
} // namespace ZOR
