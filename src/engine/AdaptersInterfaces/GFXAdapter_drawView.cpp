// Drawing a view: the frame and view brackets, the scene passes in their
// fixed order with their skip rules, the sub-views, the post effects and the
// 2D buckets.

#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/display/AFXPostProcess.h"
#include "engine/display/Camera.h"
#include "engine/display/GFX_LightManager.h"
#include "engine/display/Primitives/GFXPrimitive.h"
#include "engine/display/RenderParamManager.h"
#include "engine/display/Texture.h"
#include "engine/display/View.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
// The engine frame counter (0 without a registry).
u32 currentFrameNumber()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_frameNumber : 0;
}

// Entries nearer than camera z - far are behind the far plane; without a
// camera every entry above the default minimum is drawn.
f32 minimumDepthOf(const View& view)
{
    const Camera* camera = view.getCamera();
    if (camera == nullptr)
        return RenderPassContext::DefaultMinDepth;
    return camera->getPosition().z - camera->getFar();
}

void setViewport(RenderPassContext& ctx, const View& view)
{
    ctx.m_viewport[0] = static_cast<f32>(view.getViewportWidth());
    ctx.m_viewport[1] = static_cast<f32>(view.getViewportHeight());
    ctx.m_viewport[2] = 0.0f;
    ctx.m_viewport[3] = 0.0f;
}

void setContextClearColor(RenderPassContext& ctx, f32 r, f32 g, f32 b, f32 a)
{
    ctx.m_clearColor[0] = r;
    ctx.m_clearColor[1] = g;
    ctx.m_clearColor[2] = b;
    ctx.m_clearColor[3] = a;
}

// The matrices the platform reports (getWorldViewProjMatrix); an adapter
// that reports none mirrors and restores its own.
WorldViewProj& matricesOf(GFXAdapter& adapter)
{
    WorldViewProj* matrices = adapter.getWorldViewProjMatrix();
    return matrices != nullptr ? *matrices : adapter.getWorldViewProj();
}

// A context over 'list' for one pass of a view.
RenderPassContext makeContext(GFX_Zlist<GFXPrimitive>& list, GFX_ZLIST_PASS_TYPE pass, bool lastToFirst,
                              const View& view, f32 minDepth)
{
    RenderPassContext ctx(&list);
    setViewport(ctx, view);
    ctx.m_pass = pass;
    ctx.m_passFilter = passBit(pass);
    ctx.m_lastToFirst = lastToFirst;
    ctx.m_minDepth = minDepth;
    return ctx;
}
} // namespace

void GFXAdapter::beginDisplay(f32 dt)
{
    m_frameTime = dt;
    // The views' render parameters may set a clear colour during the frame.
    m_currentClearColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    if (m_lightManager != nullptr)
        m_lightManager->beginDisplay(dt);
    m_currentPrimitiveParam = &m_defaultPrimitiveParam;
    m_vertexBufferManager.DynamicRingVBstartFrame();
    m_screenTransitionManager.update();
}

void GFXAdapter::endDisplay()
{
    m_vertexBufferManager.DynamicRingVBendFrame();
    for (View* view : View::m_views)
    {
        if (view->isActive() && view->getCamera() != nullptr)
            m_zlistManager.reset(view->getZListViewID());
    }
}

void GFXAdapter::beginViewDisplay()
{
    if (m_lightManager != nullptr)
        m_lightManager->beginViewDisplay();
    m_materialBlending = false;
}

void GFXAdapter::endViewportRendering(View& view)
{
    drawViewFrame(view);
}

void GFXAdapter::preRenderViews(View& view)
{
    prerenderPass(view.getZListViewID());
    for (View* sub : View::m_views)
    {
        if (sub->isActive() && sub->getParentView() == &view)
            prerenderPass(sub->getZListViewID());
    }
}

void GFXAdapter::prerenderPass(u32 zlistIndex)
{
    if (zlistIndex == GFX_ZlistManager::InvalidIndex)
        return;
    ZListViewNode* node = m_zlistManager.getNode(zlistIndex);
    if (node == nullptr)
        return;
    const GFX_Zlist<GFXPrimitive>& list = node->m_prerenderList;
    for (u32 i = 0; i < list.getCount(); ++i)
        list[i].m_element->prerendering(this, m_frameTime, zlistIndex);
}

void GFXAdapter::drawPrimitives(View& view)
{
    const u32 index = view.getZListViewID();
    if (index == GFX_ZlistManager::InvalidIndex)
        return;
    ZListViewNode* node = m_zlistManager.getNode(index);
    if (node == nullptr)
        return;
    if (m_renderParamManager != nullptr)
        m_renderParamManager->processRenderParam(view);

    m_zPrepassActive = m_zPrepassAllowed && m_overrideSwitch == 0;

    node->m_3DList.sort();
    node->m_mainList.sort();

    const f32 minDepth = minimumDepthOf(view);
    RenderPassContext zPrepass = makeContext(node->m_mainList, GFX_ZLIST_PASS_ZPREPASS, true, view, minDepth);
    RenderPassContext threeD = makeContext(node->m_3DList, GFX_ZLIST_PASS_3D, true, view, minDepth);
    RenderPassContext mask =
        makeContext(node->m_maskList, GFX_ZLIST_PASS_MASK, false, view, RenderPassContext::DefaultMinDepth);
    RenderPassContext regular = makeContext(node->m_mainList, GFX_ZLIST_PASS_REGULAR, false, view, minDepth);

    // Reflection, when the reflection component stamped the view this frame.
    const View* current = View::m_currentView != nullptr ? View::m_currentView : &view;
    if (current->getReflectionFrame() >= currentFrameNumber())
    {
        m_reflectionDrawn = true;
        beginGPUEvent("Reflection Pass", GPU_MARKER_ReflectionPass);
        RenderPassContext reflectionPrepass = regular;
        reflectionPrepass.m_pass = GFX_ZLIST_PASS_REFLECTION_PREPASS;
        reflectionPrepass.m_passFilter = passBit(GFX_ZLIST_PASS_REFLECTION_PREPASS);
        reflectionPrepass.m_clearColorFlag = 1;
        reflectionPrepass.m_clearDepthStencil = true;
        setContextClearColor(reflectionPrepass, 0.0f, 0.0f, 0.0f, 0.0f);
        reflectionPrepass.m_resolve = false;
        RenderPassContext reflection = regular;
        reflection.m_pass = GFX_ZLIST_PASS_REFLECTION;
        reflection.m_passFilter = passBit(GFX_ZLIST_PASS_REFLECTION);
        reflection.m_clearColorFlag = 0;
        reflection.m_resolve = true;
        drawRenderPass(reflectionPrepass);
        beginReflectionRendering();
        drawRenderPass(reflection);
        matricesOf(*this).pop();
        updateShaderScreenDimension(m_screenWidth, m_screenHeight);
        if (m_lightManager != nullptr)
            m_lightManager->endDisplay3D();
        m_materialBlending = false;
        // The depth pre-pass, when it runs, clears what the reflection left.
        zPrepass.m_clearDepthStencil = true;
        endGPUEvent(GPU_MARKER_ReflectionPass);
    }
    else
    {
        m_reflectionDrawn = false;
    }

    // Fluid, only when a queued primitive takes part in it.
    if (m_useFluidBuffers && m_usePostEffectBuffers)
    {
        RenderPassContext fluid = regular;
        fluid.m_pass = GFX_ZLIST_PASS_FLUID;
        fluid.m_passFilter = passBit(GFX_ZLIST_PASS_FLUID);
        fluid.m_clearColorFlag = 1;
        setContextClearColor(fluid, 0.0f, 0.0f, 0.0f, 0.0f);
        fluid.m_resolve = true;
        if ((node->m_mainList.getPassFlags() & passBit(GFX_ZLIST_PASS_FLUID)) != 0)
        {
            beginGPUEvent("Fluid Pass", GPU_MARKER_FluidPass);
            updateShaderScreenDimension(getFluidPassWidth(), getFluidPassHeight());
            drawRenderPass(fluid);
            updateShaderScreenDimension(m_screenWidth, m_screenHeight);
            endGPUEvent(GPU_MARKER_FluidPass);
        }
    }

    // Mask, into the mask buffer when there is one.
    if (!node->m_maskList.empty())
    {
        node->m_maskList.sort();
        mask.setList(&node->m_maskList);
        if (RenderTarget* maskBuffer = getMaskBuffer())
        {
            updateShaderScreenDimension(maskBuffer->getWidth(), maskBuffer->getHeight());
            drawRenderPass(mask);
        }
        updateShaderScreenDimension(m_screenWidth, m_screenHeight);
    }

    beginSceneRendering(view);

    if (m_zPrepassActive)
    {
        setShaderRepartition(20.0f);
        beginGPUEvent("ZPrePass", GPU_MARKER_ZPrePass);
        drawRenderPass(zPrepass);
        endGPUEvent(GPU_MARKER_ZPrePass);
        setShaderRepartition(80.0f);
    }

    if (m_lightManager != nullptr)
        m_lightManager->setGlobalLighting(view);

    if (m_overrideSwitch != 0)
        m_overrideFlag = true;

    drawRenderPass(threeD);
    drawRenderPass(regular);
    drawSubViewPrimitives(view);

    m_overrideFlag = false;
    clearGlobalOverrides();
    if (m_lightManager != nullptr)
    {
        m_lightManager->setAmbientColor(Color(0.5f, 0.5f, 0.5f, 1.0f));
        m_lightManager->setSecondLightColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    }

    endSceneRendering(view);
    DebugCopyZListPass();
}

void GFXAdapter::beginReflectionRendering()
{
    const f32 height = View::m_currentView != nullptr ? View::m_currentView->getReflectionHeight() : 0.0f;
    WorldViewProj& matrices = matricesOf(*this);
    Matrix44 mirrored = matrices.getView();
    matrices.push();
    for (u32 i = 0; i < 4; ++i)
        mirrored.m[1][i] = -mirrored.m[1][i];
    mirrored.m[3][1] += 2.0f * height;
    mirrored.m[3][3] = 1.0f;
    matrices.setView(mirrored);
    updateShaderScreenDimension(getReflectionPassWidth(), getReflectionPassHeight());
}

void GFXAdapter::drawSubViewPrimitives(View& parent)
{
    for (u32 i = 0; i < View::m_views.size(); ++i)
    {
        View* sub = View::m_views[i];
        if (sub->getParentView() != &parent || !sub->isActive())
            continue;
        const u32 index = sub->getZListViewID();
        if (index == GFX_ZlistManager::InvalidIndex)
            continue;
        if (sub->getWaitUntilReady() && !sub->isAllVisibleReady())
            continue;
        ZListViewNode* node = m_zlistManager.getNode(index);
        if (node == nullptr)
            continue;

        sub->setCurrentView();
        m_currentPass = GFX_ZLIST_PASS_REGULAR;
        sub->apply();
        Camera* camera = sub->getCamera();
        if (camera != nullptr)
            camera->setDeltaFogZ(camera->getPosition().z);

        if (sub->getViewportWidth() == 0 || sub->getViewportHeight() == 0)
            continue;

        if (m_renderParamManager != nullptr)
            m_renderParamManager->processRenderParam(*sub);

        const bool rotated = sub->getRotation() != 0.0f;
        const bool clearColour = sub->getSubViewClear() && !rotated;
        const u32 mask = clearColour ? (GFX_CLEAR_COLOR | GFX_CLEAR_ZBUFFER | GFX_CLEAR_STENCIL)
                                     : (GFX_CLEAR_ZBUFFER | GFX_CLEAR_STENCIL);
        clear(mask, m_currentClearColor.m_r, m_currentClearColor.m_g, m_currentClearColor.m_b, 1.0f);
        if (sub->getSubViewClear() && rotated)
            clearViewportColor(parent, *sub);

        node->m_mainList.sort();
        if (rotated)
            renderViewportMask(parent, *sub);

        RenderPassContext regular =
            makeContext(node->m_mainList, GFX_ZLIST_PASS_REGULAR, false, *sub, minimumDepthOf(*sub));
        drawRenderPass(regular);
        drawViewFrame(*sub);
    }
    parent.setCurrentView();
    parent.apply();
}

void GFXAdapter::drawAfterFX(View& view)
{
    if (isAsyncScreenshotDue(AsyncScreenshot_BeforeAfterFX))
        renderAsyncScreenshot(view);
    ZListViewNode* node = m_zlistManager.getNode(view.getZListViewID());
    if (node == nullptr || m_suppressPostEffects)
        return;
    setShaderRepartition(95.0f);

    AFXPostProcess merged;
    GFX_Zlist<AFXPostProcess>& effects = node->m_afterFxList;
    for (u32 i = 0; i < effects.getCount(); ++i)
        merged.mergePostProcess(*effects[i].m_element);

    AFX_ColorSettingParam& colour = merged.m_colorSetting;
    if (colour.m_use)
    {
        const f32 w = colour.m_weight;
        colour.m_saturation = (colour.m_saturation - 1.0f) * w + 1.0f;
        colour.m_brightness = colour.m_brightness * w;
        colour.m_contrast = (colour.m_contrast - 1.0f) * w + 1.0f;
        colour.m_contrastOffset = colour.m_contrastOffset * w;
        if (w <= 0.02f)
        {
            colour.m_tint = Color(1.0f, 1.0f, 1.0f, 1.0f);
        }
        else if (w < 0.98f)
        {
            Color& t = colour.m_tint;
            t = Color((1.0f - w) + w * t.m_r, (1.0f - w) + w * t.m_g, (1.0f - w) + w * t.m_b, (1.0f - w) + w * t.m_a);
        }
        colour.m_weight = 1.0f;
    }

    bool draw = true;
    if (colour.m_contrast != 1.0f || colour.m_saturation != 1.0f || colour.m_contrastOffset != 0.0f)
    {
        colour.m_use = true;
        merged.m_fadeFactor = 1.0f;
    }
    else if (effects.empty() && !colour.m_use)
    {
        draw = false;
    }

    if (draw)
    {
        if (merged.m_refraction.m_use)
        {
            const GFX_ZLIST_PASS_TYPE previous = m_currentPass;
            RenderPassContext refraction(&node->m_mainList);
            refraction.m_pass = GFX_ZLIST_PASS_REFRACTION;
            refraction.m_passFilter = passBit(GFX_ZLIST_PASS_REFRACTION);
            refraction.m_clearColorFlag = 1;
            setContextClearColor(refraction, 0.5f, 0.5f, 0.5f, 0.5f);
            refraction.m_resolve = true;
            if ((node->m_mainList.getPassFlags() & passBit(GFX_ZLIST_PASS_REFRACTION)) != 0)
                drawRenderPass(refraction);
            else
                merged.m_refraction.m_use = false;
            m_currentPass = previous;
        }

        RenderPassContext ctx;
        ctx.m_state.m_alphaRef = 1;
        ctx.m_state.m_depthTestEnable = false;
        ctx.m_state.m_depthWriteEnable = false;
        ctx.m_state.m_setGroups |= DrawCallStateCache::Group_AlphaTest | DrawCallStateCache::Group_Depth;
        DrawAFXPostProcess(ctx, merged);
    }

    effects.reset();
    setShaderRepartition(80.0f);
}

void GFXAdapter::draw2DPrimitives(View& view)
{
    if (isAsyncScreenshotDue(AsyncScreenshot_Before2D))
        renderAsyncScreenshot(view);
    if (m_zlistManager.getNode(view.getZListViewID()) == nullptr)
        return;
    beginGPUEvent("2D Primitives", GPU_MARKER_2DPrimitives);
    initGameUI2DRender();
    if (m_overrideSwitch != 0)
        m_overrideFlag = true;
    drawPrimitives2d(view);
    m_overrideFlag = false;
    end2DRender();
    if (isAsyncScreenshotDue(AsyncScreenshot_After2D))
        renderAsyncScreenshot(view);
    endGPUEvent(GPU_MARKER_2DPrimitives);
}

void GFXAdapter::drawPrimitives2d(View& view)
{
    ZListViewNode* node = m_zlistManager.getNode(view.getZListViewID());
    if (node == nullptr)
        return;
    const GFX_ZLIST_PASS_TYPE previous = m_currentPass;
    m_currentPass = GFX_ZLIST_PASS_2D;
    for (u32 b = 0; b < ZListViewNode::Bucket2DCount; ++b)
    {
        GFX_Zlist<GFXPrimitive>& bucket = node->m_2DLists[b];
        RenderPassContext ctx(&bucket);
        ctx.m_pass = GFX_ZLIST_PASS_2D;
        ctx.m_passFilter = passBit(GFX_ZLIST_PASS_2D);
        setViewport(ctx, view);
        if (isForceWriteAlpha())
        {
            ctx.m_state.m_colorWriteMask |= DrawCallStateCache::ColorWrite_Alpha;
            ctx.m_state.m_setGroups |= DrawCallStateCache::Group_ColorWrite;
        }
        ctx.m_state.m_depthTestEnable = false;
        ctx.m_state.m_setGroups |= DrawCallStateCache::Group_Depth;
        SetDrawCallState(ctx.m_state, DrawCallStateCache::Group_All, true);
        // Insertion order, no pass filter and no depth test.
        for (u32 i = 0; i < bucket.getCount(); ++i)
        {
            ctx.m_currentIndex = i;
            bucket[i].m_element->directDraw(ctx, this, 0.0f, 0.0f, 0.0f);
        }
        bucket.reset();
    }
    m_screenTransitionManager.render();
    m_currentPass = previous;
}
} // namespace ZOR
