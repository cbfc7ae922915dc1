#pragma once

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "core/math/Vec2d.h"
#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/Components/UI/UIMenu.h"

#include <cstdio>

// Small look-ups shared by the game's full-screen menus (diaries,
// encyclopaedia): the game's config, the menu manager, the screen and pad,
// and spawning the actors a screen builds itself from.

namespace ZOR::LKF_MenuScreen
{
inline const LKF_GameManagerConfig_Template* gameConfig()
{
    const LKF_GameManager* game = LKF_GameManager::getInstance();
    return game != nullptr ? game->getGameConfig() : nullptr;
}

inline UIMenuManager* menus()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_menuManager : nullptr;
}

// The registered menu `id`; null without a menu manager or such a menu.
inline UIMenuBasic* findMenu(const StringID& id)
{
    UIMenuManager* manager = menus();
    return manager != nullptr ? dynamic_cast<UIMenuBasic*>(manager->getUIMenu(id)) : nullptr;
}

// The screen in pixels; zero without a display.
inline Vec2d screenPixels()
{
    const GFXAdapter* gfx = GFXAdapter::getptr();
    return gfx != nullptr ? Vec2d(static_cast<f32>(gfx->getScreenWidth()), static_cast<f32>(gfx->getScreenHeight()))
                          : Vec2d(0.0f, 0.0f);
}

inline bool padConnected()
{
    InputAdapter* input = InputAdapter::getptr();
    return input != nullptr && input->isGamePadConnected();
}

inline ActorRef refOf(const Actor* actor)
{
    return actor != nullptr ? ActorRef(actor->getRef()) : ActorRef();
}

template <class T>
T* componentOf(const ActorRef& ref)
{
    const Actor* actor = ref.getActor();
    return actor != nullptr ? actor->GetComponent<T>() : nullptr;
}

inline void enableActor(const ActorRef& ref, bool enabled)
{
    if (Actor* actor = ref.getActor())
        actor->setEnabled(enabled);
}

inline UIComponent* menuChild(const UIMenuBasic* menu, u32 id)
{
    return menu != nullptr ? menu->getChildComponent(StringID(id), true) : nullptr;
}

inline bool isLoaded(const Actor* actor)
{
    return actor != nullptr && actor->hasStatus(Pickable::Status_Loaded);
}

// Spawns `path` into `scene`; nothing without a scene, a path or a world
// manager. A non-null `name` becomes the actor's friendly name.
inline Actor* spawnInScene(Scene* scene, const Path& path, const char* name = nullptr)
{
    WorldManager* worlds = WorldManager::getptr();
    if (worlds == nullptr || scene == nullptr || path.isEmpty())
        return nullptr;
    SpawnActorInfo info;
    info.path = path;
    info.scene = scene->getRef();
    if (name != nullptr)
        info.setFriendlyName(String8(name));
    return worlds->spawnActor(info);
}

// As spawnInScene, named `prefix` followed by `index` (one of a row of
// thumbnails or dots).
inline Actor* spawnNumbered(Scene* scene, const Path& path, const char* prefix, u32 index)
{
    char name[64];
    std::snprintf(name, sizeof(name), "%s%u", prefix, index);
    return spawnInScene(scene, path, name);
}

// As spawnInScene, into the root scene of `world`.
inline Actor* spawnInWorld(World* world, const Path& path)
{
    return spawnInScene(world != nullptr ? world->getRootScene() : nullptr, path);
}
// Where a sliding menu is `elapsed` seconds into a slide of `duration`:
// from hidden to shown while opening, back otherwise.
inline Vec2d slidePosition(const Vec2d& hidden, const Vec2d& shown, f32 elapsed, f32 duration, bool opening)
{
    const f32 r = elapsed / duration;
    return opening ? hidden + (shown - hidden) * r : shown + (hidden - shown) * r;
}

// The pulse of the "new" marks over thumbnails: the mark's scale goes from
// `from` at time zero to `to` at `period`.
inline Vec2d pulseScale(const Vec2d& from, const Vec2d& to, f32 time, f32 period)
{
    const f32 u = period > 0.0f ? time / period : 0.0f;
    return from + (to - from) * u;
}

// Runs the pulse's time up past `period`, then back down below zero, and over again.
inline void advancePulse(f32& time, bool& growing, f32 period, f32 dt)
{
    if (growing)
    {
        if (time > period)
        {
            time = period;
            growing = false;
        }
        else
            time += dt;
    }
    else if (time < 0.0f)
    {
        time = 0.0f;
        growing = true;
    }
    else
        time -= dt;
}

// Scales a "new" mark while it is loaded and shown.
inline void scaleShownMark(Actor* mark, const Vec2d& scale)
{
    if (isLoaded(mark) && mark->isEnabled())
        mark->setScale(scale);
}
// A menu's navigation takes the interface's touches, owned by its actor, once.
inline void listenToTouches(ITouchListener* listener, const Actor* owner, bool& registered)
{
    if (registered)
        return;
    if (InputAdapter* adapter = InputAdapter::getptr())
    {
        adapter->getTouchSurfacesManager().addListener(listener, owner != nullptr ? owner->getRef() : ObjectRef(), 0,
                                                       TouchSurfacesManager::Environment_Interface);
        registered = true;
    }
}

// A menu's navigation takes the gameplay and menu actions, once.
inline void listenToActions(IInputListener* listener, bool& registered)
{
    if (registered)
        return;
    if (ZInputManager* input = Singletons::m_this != nullptr ? Singletons::m_this->m_inputManager : nullptr)
    {
        input->AddListener(listener, ZInputManager::Category_Gameplay);
        input->AddListener(listener, ZInputManager::Category_Menu);
        registered = true;
    }
}

// Undoes listenToTouches and listenToActions.
inline void stopListening(ITouchListener* touches, bool& touchRegistered, IInputListener* actions,
                          bool& actionsRegistered)
{
    if (touchRegistered)
    {
        if (InputAdapter* adapter = InputAdapter::getptr())
            adapter->getTouchSurfacesManager().removeListener(touches, TouchSurfacesManager::Environment_Interface);
        touchRegistered = false;
    }
    if (actionsRegistered)
    {
        if (ZInputManager* input = Singletons::m_this != nullptr ? Singletons::m_this->m_inputManager : nullptr)
            input->RemoveListener(actions);
        actionsRegistered = false;
    }
}
// The flash of a lit picture: the brightness of its front light.
inline void setFlash(TextureGraphicComponent* texture, f32 value)
{
    if (texture == nullptr)
        return;
    GFXPrimitiveParam param = texture->getGFXPrimitiveParam();
    param.m_frontLightBrightness = value;
    texture->setGFXPrimitiveParam(param);
}

inline f32 flashOf(const TextureGraphicComponent* texture)
{
    return texture != nullptr ? texture->getGFXPrimitiveParam().m_frontLightBrightness : 0.0f;
}
} // namespace ZOR::LKF_MenuScreen
