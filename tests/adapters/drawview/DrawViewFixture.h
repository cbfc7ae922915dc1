#pragma once

// A recording adapter with one main view, primitives that log their draws,
// and a trace that interleaves the adapter's pass-related calls with those
// draws, one short string per step ("target 2", "state 0x19", "draw A p2").

#include "adapters/GFXAdapter_Recording/GFXAdapter_Recording.h"
#include "core/object/ObjectRef.h"
#include "engine/display/AFXPostProcess.h"
#include "engine/display/Camera.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Primitives/GFXPrimitive.h"
#include "engine/display/View.h"
#include "engine/singleton/Singletons.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ZOR
{
namespace drawview_test
{
using Rec = GFXAdapter_Recording;

// One directDraw or prerendering as a primitive saw it.
struct DrawEvent
{
    std::string m_name;
    GFX_ZLIST_PASS_TYPE m_ctxPass;
    GFX_ZLIST_PASS_TYPE m_adapterPass;
    u32 m_index;
    f32 m_depthDelta;
    f32 m_depth;
    f32 m_absDepthDelta;
    f32 m_adapterDepth;
    f32 m_adapterAbsDelta;
    bool m_overrideFlag;
    bool m_prerender;
    // Adapter records before this event (for interleaving).
    u32 m_position;
    Matrix44 m_viewMatrix;
};

class LogPrimitive final : public GFXPrimitive
{
public:
    LogPrimitive(const char* name, u32 passFlags, std::vector<DrawEvent>& log, Rec& adapter)
        : m_name(name), m_log(log), m_adapter(adapter)
    {
        setPassFilterFlag(passFlags);
    }

    void directDraw(const RenderPassContext& ctx, GFXAdapter* adapter, f32 depthDelta, f32 depth,
                    f32 absDepthDelta) override
    {
        EXPECT_EQ(adapter, &m_adapter);
        m_log.push_back(DrawEvent{m_name, ctx.m_pass, adapter->getCurrentPass(), ctx.m_currentIndex, depthDelta, depth,
                                  absDepthDelta, adapter->getCurrentDepth(), adapter->getCurrentAbsDepthDelta(),
                                  adapter->isOverrideFlag(), false, m_adapter.getRecordCount(),
                                  m_adapter.getWorldViewProjMatrix()->getView()});
    }
    void prerendering(GFXAdapter* adapter, f32 dt, u32 zlistIndex) override
    {
        m_log.push_back(DrawEvent{m_name, GFX_ZLIST_PASS_COUNT, adapter->getCurrentPass(), zlistIndex, dt, 0, 0, 0, 0,
                                  false, true, m_adapter.getRecordCount(), Matrix44()});
    }

private:
    std::string m_name;
    std::vector<DrawEvent>& m_log;
    Rec& m_adapter;
};

// Keeps a copy of the merged post effect the adapter is asked to draw.
class PostEffectAdapter final : public GFXAdapter_Recording
{
public:
    void DrawAFXPostProcess(RenderPassContext& ctx, AFXPostProcess& merged) override
    {
        m_merged.push_back(merged);
        m_states.push_back(ctx.m_state);
        GFXAdapter_Recording::DrawAFXPostProcess(ctx, merged);
    }
    std::vector<AFXPostProcess> m_merged;
    std::vector<DrawCallStateCache> m_states;
};

inline std::string hex(u32 v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", v);
    return text;
}

// The pass-related steps of a record; empty for calls the trace leaves out.
inline std::string describe(const Rec::Record& r)
{
    switch (r.m_call)
    {
    case Rec::Call_SetRenderTargetForPass:
        return "target " + std::to_string(r.m_u[0]);
    case Rec::Call_ResolveRenderTargetForPass:
        return "resolveTarget " + std::to_string(r.m_u[0]);
    case Rec::Call_Clear:
        return "clear " + std::to_string(r.m_u[0]);
    case Rec::Call_SetDrawCallState:
        return "state " + hex(r.m_state.m_setGroups);
    case Rec::Call_SetRenderContext:
        return "context";
    case Rec::Call_Resolve:
        return "resolve";
    case Rec::Call_BeginGPUEvent:
        return std::string("begin ") + r.m_name;
    case Rec::Call_EndGPUEvent:
        return "end " + std::to_string(r.m_u[0]);
    case Rec::Call_UpdateShaderScreenDimension:
        return "dim " + std::to_string(r.m_u[0]) + "x" + std::to_string(r.m_u[1]);
    case Rec::Call_BeginSceneRendering:
        return "scene";
    case Rec::Call_EndSceneRendering:
        return "/scene";
    case Rec::Call_DrawViewFrame:
        return "frame";
    case Rec::Call_Init2DRender:
        return "init2D";
    case Rec::Call_InitGameUI2DRender:
        return "initUI2D";
    case Rec::Call_End2DRender:
        return "end2D";
    case Rec::Call_DrawAFXPostProcess:
        return "afx";
    case Rec::Call_BlurFluidRenderBuffer:
        return "blurFluid";
    default:
        return std::string();
    }
}

inline std::string describe(const DrawEvent& e)
{
    if (e.m_prerender)
        return "prerender " + e.m_name;
    return "draw " + e.m_name + " p" + std::to_string(e.m_ctxPass);
}

// The adapter's records from 'from' on, with the primitives' events placed
// where they happened.
inline std::vector<std::string> trace(const Rec& adapter, const std::vector<DrawEvent>& events, u32 from = 0)
{
    std::vector<std::string> out;
    size_t e = 0;
    while (e < events.size() && events[e].m_position < from)
        ++e;
    for (u32 i = from; i <= adapter.getRecordCount(); ++i)
    {
        for (; e < events.size() && events[e].m_position == i; ++e)
            out.push_back(describe(events[e]));
        if (i == adapter.getRecordCount())
            break;
        std::string step = describe(adapter.getRecord(i));
        if (!step.empty())
            out.push_back(step);
    }
    return out;
}

inline std::string join(const std::vector<std::string>& steps)
{
    std::string out;
    for (const std::string& s : steps)
        out += s + "\n";
    return out;
}

template <typename AdapterT = GFXAdapter_Recording>
class DrawViewTestBase : public ::testing::Test
{
protected:
    static constexpr u32 ScreenW = 800;
    static constexpr u32 ScreenH = 600;
    static constexpr f32 CamZ = 10.0f;
    static constexpr f32 CamFar = 100.0f;

    void SetUp() override
    {
        m_savedFrame = Singletons::m_this->m_frameNumber;
        Singletons::m_this->m_frameNumber = 50;
        m_adapter.setResolution(ScreenW, ScreenH, true);
        m_adapter.setPassSizes(256, 128);
        m_main = makeView("main", nullptr);
        m_main->setMainView();
        m_main->setCurrentView();
        // No reflection unless a test stamps the view.
        m_main->setReflection(0.0f, 0.0f, 0);
    }

    void TearDown() override
    {
        View::deleteAll();
        Singletons::m_this->m_frameNumber = m_savedFrame;
    }

    View* makeView(const char* name, const char* parent)
    {
        View* view = View::createView(name, View::MASK_MAIN, false, static_cast<u32>(View::m_views.size()), parent);
        view->createCamera();
        view->getCamera()->setPosition(Vec3d(0.0f, 0.0f, CamZ));
        view->getCamera()->setFar(CamFar);
        view->setViewportDefinition(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f);
        view->setActive(true);
        view->setWaitUntilReady(false);
        view->setZListViewID(m_adapter.getZlistManager().getUnusedZListView());
        return view;
    }

    ZListViewNode& node(View* view) { return *m_adapter.getZlistManager().getNode(*view); }

    void addMain(View* view, GFXPrimitive& p, f32 depth)
    {
        m_adapter.getZlistManager().template AddPrimitiveInZList<GFX_ZLIST_MAIN>(*view, &p, depth, m_owner);
    }
    void add3D(View* view, GFXPrimitive& p, f32 depth)
    {
        m_adapter.getZlistManager().template AddPrimitiveInZList<GFX_ZLIST_3D>(*view, &p, depth, m_owner);
    }
    void add2D(View* view, GFXPrimitive& p, f32 bucket)
    {
        m_adapter.getZlistManager().template AddPrimitiveInZList<GFX_ZLIST_2D>(*view, &p, bucket, m_owner);
    }
    void addPostEffect(View* view, AFXPostProcess& fx)
    {
        m_adapter.getZlistManager().template AddPrimitiveInZList<GFX_ZLIST_AFTERFX>(*view, &fx, 0.0f, m_owner);
    }

    // The framework's drawing of one view.
    void drawView(View* view)
    {
        view->setCurrentView();
        m_adapter.beginViewDisplay();
        m_adapter.preRenderViews(*view);
        m_adapter.beginViewportRendering(*view);
        view->apply();
        m_adapter.drawPrimitives(*view);
        m_adapter.drawAfterFX(*view);
        m_adapter.draw2DPrimitives(*view);
        m_adapter.endViewportRendering(*view);
        m_adapter.endViewDisplay();
    }

    LogPrimitive prim(const char* name, u32 flags) { return LogPrimitive(name, flags, m_events, m_adapter); }

    std::vector<std::string> steps(u32 from = 0) const { return trace(m_adapter, m_events, from); }

    AdapterT m_adapter;
    std::vector<DrawEvent> m_events;
    View* m_main = nullptr;
    ObjectRef m_owner;
    u32 m_savedFrame = 0;
};
} // namespace drawview_test
} // namespace ZOR
