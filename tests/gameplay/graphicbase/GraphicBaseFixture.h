#pragma once

// The graphic-component tests' world: the component fixture's cooked
// templates and actors, the graphic events registered, the recording adapter
// (vertex and index buffers locked into real memory), one main view with a
// camera and its z-list node, a physics world for the shadow rays, the
// gameplay layer's hooks onto polylines and game materials, and a loaded
// texture to draw with.

#include "../../engine/components/ComponentTestSupport.h"

#include "GameplayHooksScope.h"
#include "adapters/GFXAdapter_Recording/GFXAdapter_Recording.h"
#include "engine/display/GFXMaterial.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/display/View.h"
#include "engine/events/EventFactory.h"
#include "engine/hooks/GameMaterialHooks.h"
#include "engine/hooks/GraphicComponentHooks.h"
#include "engine/physics/PhysWorld.h"
#include "engine/physics/PolyLine.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/GameMaterialManager.h"

#include <memory>
#include <vector>

namespace ZOR::graphictest
{
// A texture the tests hand to materials: loaded, with an optional atlas.
class LoadedTexture : public Texture
{
public:
    explicit LoadedTexture(const UVAtlas* atlas = nullptr) : Texture(Path("graphic_test_texture"))
    {
        m_physicallyLoaded = true;
        m_uvAtlas = atlas;
    }
};

class GraphicWorld : public componentstest::ComponentWorld
{
protected:
    ZOR::Test::GameplayHooksScope m_engineHooks;

    GraphicWorld()
    {
        registerEngineHeldGameplayEventClasses(m_events);
        m_previousPhysWorld = Singletons::m_this->m_physWorld;
        Singletons::m_this->m_physWorld = &m_physWorld;
        setGraphicComponentHooks(AIUtils::makeGraphicComponentHooks());
        setGameMaterialHooks(GameMaterialManager::makeEngineHooks());
        m_view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        m_view->createCamera();
        m_view->setZListViewID(m_adapter.getZlistManager().getUnusedZListView());
        m_views.push_back(m_view);
        m_material.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, &m_texture);
    }
    ~GraphicWorld() override
    {
        // The actors go while the adapter and the texture their components
        // hold still live (the base fixture would delete them later).
        std::vector<Actor*> held(m_scene.getActors().begin(), m_scene.getActors().end());
        for (Actor* actor : held)
            m_scene.unregisterPickable(actor, false);
        m_scene.processUnregisterPending(false);
        for (Actor* actor : m_actors)
        {
            actor->onStartDestroy(false);
            actor->onDestroy(false);
            delete actor;
        }
        m_actors.clear();
        m_material.getTextureSet().clean();
        for (PolyLine* polyline : m_polylines)
            m_physWorld.removeEnvironmentPolyLine(polyline);
        m_polylines.clear();
        View::deleteAll();
        Singletons::m_this->m_physWorld = m_previousPhysWorld;
    }

    // The main list of the main view this frame.
    const GFX_Zlist<GFXPrimitive>& mainList() { return m_adapter.getZlistManager().getNode(*m_view)->m_mainList; }
    // Empties the view's lists for the next frame.
    void nextFrame()
    {
        m_adapter.getZlistManager().reset(m_view->getZListViewID());
        m_view->setZListViewID(m_adapter.getZlistManager().getUnusedZListView());
    }

    // A polyline through the points, at depth 0, in the environment with
    // filter 2 (the shadow ray's).
    PolyLine* ground(std::vector<Vec2d> points, bool loop = false)
    {
        auto polyline = std::make_unique<PolyLine>();
        for (const Vec2d& point : points)
            polyline->addPoint(point);
        polyline->setLoop(loop);
        polyline->executeRecomputeData();
        m_physWorld.insertEnvironmentPolyLine(polyline.get(), 2, 0.0f);
        m_polylines.push_back(polyline.get());
        m_ownedPolylines.push_back(std::move(polyline));
        return m_polylines.back();
    }

    GFXAdapter_Recording m_adapter;
    PhysWorld m_physWorld;
    PhysWorld* m_previousPhysWorld = nullptr;
    View* m_view = nullptr;
    vector<View*> m_views;
    LoadedTexture m_texture;
    GFX_MATERIAL m_material;
    std::vector<PolyLine*> m_polylines;
    std::vector<std::unique_ptr<PolyLine>> m_ownedPolylines;
};
} // namespace ZOR::graphictest
