#include "engine/display/FogManager.h"

#include "core/log/Log.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"

#include <cmath>

namespace ZOR
{
namespace
{
f32 clamp01(f32 v)
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

void setRegister(f32* reg, f32 x, f32 y, f32 z, f32 w)
{
    reg[0] = x;
    reg[1] = y;
    reg[2] = z;
    reg[3] = w;
}
} // namespace

FogParam::FogParam(const AABB& box, const Vec2d& fadeSize, f32 nearDepth, const Color& nearColor, f32 farDepth,
                   const Color& farColor, bool useDepthLimit, f32 depthLimit)
    : m_box(box), m_fadeSize(fadeSize), m_nearDepth(nearDepth), m_nearColor(nearColor), m_farDepth(farDepth),
      m_farColor(farColor), m_useDepthLimit(useDepthLimit), m_depthLimit(depthLimit)
{
    updateInternalValue();
}

FogParam& FogParam::operator=(const FogParam& other)
{
    m_box = other.m_box;
    m_fadeSize = other.m_fadeSize;
    m_nearDepth = other.m_nearDepth;
    m_nearColor = other.m_nearColor;
    m_farDepth = other.m_farDepth;
    m_farColor = other.m_farColor;
    m_useDepthLimit = other.m_useDepthLimit;
    m_depthLimit = other.m_depthLimit;
    updateInternalValue();
    return *this;
}

void FogParam::updateInternalValue()
{
    const f32 w = m_box.m_max.x - m_box.m_min.x;
    const f32 h = m_box.m_max.y - m_box.m_min.y;
    m_innerHalfSize = Vec2d(w * 0.5f - m_fadeSize.x, h * 0.5f - m_fadeSize.y);
    // A margin of 0 along an axis has no fade along it: its reciprocal is
    // 0 rather than infinite (also when only one of the two is 0).
    m_invFadeSize =
        Vec2d(m_fadeSize.x != 0.0f ? 1.0f / m_fadeSize.x : 0.0f, m_fadeSize.y != 0.0f ? 1.0f / m_fadeSize.y : 0.0f);
    const f32 range = m_farDepth - m_nearDepth;
    m_invDepthRange = range != 0.0f ? 1.0f / range : 0.0f;

    // The inner box keeps the centre and shrinks by the margins; a margin
    // wider than half the box still leaves a box no larger than the box.
    f32 sx = 1.0f;
    f32 sy = 1.0f;
    if (w != 0.0f && h != 0.0f)
    {
        sx = std::fmin(std::fabs((w - 2.0f * m_fadeSize.x) / w), 1.0f);
        sy = std::fmin(std::fabs((h - 2.0f * m_fadeSize.y) / h), 1.0f);
    }
    const Vec2d centre((m_box.m_min.x + m_box.m_max.x) * 0.5f, (m_box.m_min.y + m_box.m_max.y) * 0.5f);
    const Vec2d half(std::fabs(sx * w * 0.5f), std::fabs(sy * h * 0.5f));
    m_innerBox = AABB(Vec2d(centre.x - half.x, centre.y - half.y), Vec2d(centre.x + half.x, centre.y + half.y));
}

void FogManager::startFrame()
{
    m_boxes.clear();
}

void FogManager::addFogBox(const FogParam& box)
{
    if (!m_boxes.push_back(box))
        ZOR_LOG_ERROR("FogManager: no memory for fog box %u; it is left out", m_boxes.size());
}

bool FogManager::computeBVVisibility(const AABB& o)
{
    m_visibleBoxes.clear();
    m_insideInner.clear();
    for (u32 i = 0; i < m_boxes.size(); ++i)
    {
        const FogParam& fog = m_boxes[i];
        const AABB& b = fog.m_box;
        if (o.m_min.x > b.m_max.x || o.m_min.y > b.m_max.y || o.m_max.x < b.m_min.x || o.m_max.y < b.m_min.y)
            continue;
        const AABB& in = fog.m_innerBox;
        const bool inside =
            o.m_min.x >= in.m_min.x && o.m_max.x <= in.m_max.x && o.m_min.y >= in.m_min.y && o.m_max.y <= in.m_max.y;
        if (!m_visibleBoxes.push_back(i) || !m_insideInner.push_back(inside ? 1 : 0))
        {
            ZOR_LOG_ERROR("FogManager: no memory for the boxes touching an object");
            m_visibleBoxes.clear();
            m_insideInner.clear();
            return false;
        }
    }
    return m_visibleBoxes.size() != 0;
}

void FogManager::computeObjectFog(Color& out, const FogParam& box, f32 depth)
{
    if (box.m_farDepth == box.m_nearDepth)
    {
        out = box.m_nearColor;
        return;
    }
    const f32 t = clamp01((box.m_farDepth - depth) * box.m_invDepthRange);
    out.m_r = box.m_farColor.m_r + t * (box.m_nearColor.m_r - box.m_farColor.m_r);
    out.m_g = box.m_farColor.m_g + t * (box.m_nearColor.m_g - box.m_farColor.m_g);
    out.m_b = box.m_farColor.m_b + t * (box.m_nearColor.m_b - box.m_farColor.m_b);
    out.m_a = box.m_farColor.m_a + t * (box.m_nearColor.m_a - box.m_farColor.m_a);
}

void FogManager::computeShaderFogConstant(vector<ShaderFogParamVS>& vs, vector<ShaderFogParamPS>& ps,
                                          vector<u32>& slots, f32 alphaScale, f32 objectDepth, f32 fogDepth) const
{
    vs.clear();
    ps.clear();
    slots.clear();
    // The shader measures each vertex's depth from the camera, moved by the
    // camera's fog offset.
    f32 cameraZ = 0.0f;
    if (View::m_currentView != nullptr && View::m_currentView->getCamera() != nullptr)
    {
        const Camera& camera = *View::m_currentView->getCamera();
        cameraZ = camera.getPosition().z - camera.getDeltaFogZ();
    }
    const u32 n = m_visibleBoxes.size() < MaxShaderBoxes ? m_visibleBoxes.size() : MaxShaderBoxes;
    for (u32 k = 0; k < n; ++k)
    {
        const FogParam& box = m_boxes[m_visibleBoxes[k]];
        if (box.m_useDepthLimit && std::fabs(objectDepth) < std::fabs(box.m_depthLimit))
            continue;
        Color colour;
        computeObjectFog(colour, box, fogDepth);
        ShaderFogParamVS v;
        setRegister(v.m_registers[0], (box.m_box.m_min.x + box.m_box.m_max.x) * 0.5f,
                    (box.m_box.m_min.y + box.m_box.m_max.y) * 0.5f, 0.0f, 0.0f);
        setRegister(v.m_registers[1], cameraZ, box.m_farDepth, box.m_invDepthRange, 1.0f);
        setRegister(v.m_registers[2], clamp01(box.m_nearColor.m_a * alphaScale),
                    clamp01(box.m_farColor.m_a * alphaScale), 1.0f, 1.0f);
        ShaderFogParamPS p;
        setRegister(p.m_registers[0], box.m_invFadeSize.x, box.m_invFadeSize.y, box.m_innerHalfSize.x,
                    box.m_innerHalfSize.y);
        setRegister(p.m_registers[1], colour.m_r, colour.m_g, colour.m_b, colour.m_a);
        if (!vs.push_back(v) || !ps.push_back(p) || !slots.push_back(k))
        {
            ZOR_LOG_ERROR("FogManager: no memory for fog constants");
            vs.clear();
            ps.clear();
            slots.clear();
            return;
        }
    }
}
} // namespace ZOR
