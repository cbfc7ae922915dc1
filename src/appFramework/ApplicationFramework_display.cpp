// Display and present: per-view primitive lists, the drawn frame, present.

#include "appFramework/ApplicationFramework.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/AdaptersInterfaces/VideoAdapter.h"
#include "engine/animation/AnimManager.h"
#include "engine/display/View.h"
#include "engine/scene/WorldManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/singleton/XMLConfig.h"
#include "engine/subtitles/SubtitlesManager.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
bool skipWorldDraw()
{
    const XMLConfig* config = Singletons::m_this->m_config;
    return config && config->skipWorldDraw;
}
} // namespace

void ApplicationFramework::allocateViewLists()
{
    GFXAdapter* gfx = Singletons::m_this->m_gfxAdapter;
    if (!gfx)
        return;
    for (u32 i = 0; i < View::m_views.size(); ++i)
    {
        View* view = View::m_views[i];
        if (view->isActive())
            view->setZListViewID(gfx->getZlistManager().getUnusedZListView());
    }
}

void ApplicationFramework::releaseViewLists()
{
    if (GFXAdapter* gfx = Singletons::m_this->m_gfxAdapter)
        gfx->getZlistManager().resetAll();
    for (u32 i = 0; i < View::m_views.size(); ++i)
        View::m_views[i]->setZListViewID(View::INVALID_ZLIST);
}

void ApplicationFramework::setCurrentView(View* view)
{
    if (view)
        view->setCurrentView();
}

void ApplicationFramework::display(f32 dt)
{
    Singletons& registry = *Singletons::m_this;
    GFXAdapter* gfx = registry.m_gfxAdapter;
    if (!gfx)
        return;
    gfx->getFogManager().startFrame();
    const bool screenshot = gfx->m_screenshotRequest != nullptr;
    if (screenshot)
        gfx->startScreenshotMode();
    gfx->beginDisplay(dt);
    if (AnimManager* anims = registry.m_animManager)
        anims->animMeshVertexStart(true);
    if (!skipWorldDraw() && registry.m_worldManager)
        registry.m_worldManager->draw();
    if (GameManager::s_instance)
        GameManager::s_instance->triggerCheckPointSceneOperation();
    displayViews(0);
    displayViews(2);
    gfx->endDisplay();
    if (screenshot)
    {
        gfx->endScreenshotMode();
        gfx->m_screenshotRequest = nullptr;
    }
}

void ApplicationFramework::displayViews(u32 pass)
{
    for (u32 i = 0; i < View::m_views.size(); ++i)
    {
        View* view = View::m_views[i];
        // Follower views are drawn with the view they follow.
        if (!view->isActive() || view->getParentView() != nullptr || view->getDisplayPass() != static_cast<i32>(pass))
            continue;
        setCurrentView(view);
        displayCurrentView();
    }
}

void ApplicationFramework::displayCurrentView()
{
    View* view = View::m_currentView;
    GFXAdapter* gfx = Singletons::m_this->m_gfxAdapter;
    // A view that became active during the frame has no list: skipped.
    if (!view || !gfx || view->getZListViewID() == View::INVALID_ZLIST)
        return;
    gfx->beginViewDisplay();
    displayCurrentViewContent(*view);
    gfx->endViewDisplay();
}

void ApplicationFramework::displayCurrentViewContent(View& view)
{
    Singletons& registry = *Singletons::m_this;
    GFXAdapter* gfx = registry.m_gfxAdapter;
    if (!gfx || gfx->isDeviceLost())
        return;
    if (AnimManager* anims = registry.m_animManager)
    {
        anims->AnimMeshVertexDraw(view);
        anims->AnimMeshVertexDraw2D(view);
    }
    gfx->preRenderViews(view);
    gfx->beginViewportRendering(view);
    view.apply();
    gfx->drawPrimitives(view);
    gfx->drawAfterFX(view);
    if (!skipWorldDraw())
    {
        if (VideoAdapter* video = VideoAdapter::_instance)
            video->render();
        // The subtitles draw their 2D lists themselves only when the frame
        // does not draw them next.
        if (SubtitlesManager* subtitles = SubtitlesManager::_instance)
            subtitles->render(gfx->m_suppress2DPrimitives);
        if (!gfx->m_suppress2DPrimitives)
            gfx->draw2DPrimitives(view);
    }
    gfx->endViewportRendering(view);
}

void ApplicationFramework::present()
{
    Singletons& registry = *Singletons::m_this;
    if (View* main = View::m_mainView)
    {
        main->setCurrentView();
        main->apply();
    }
    if (registry.m_systemAdapter)
        registry.m_systemAdapter->present();
    if (registry.m_gfxAdapter)
        registry.m_gfxAdapter->cleanBufferEndOfFrame();
}
} // namespace ZOR
