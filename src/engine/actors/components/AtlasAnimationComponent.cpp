#include "engine/actors/components/AtlasAnimationComponent.h"

#include "core/math/AABB.h"
#include "core/math/DataBounds.h"
#include "core/math/Transform2d.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr u32 UntintedQuadColor = 0xFFFFFFFFu;
} // namespace

void AtlasAnimationComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
}

const AtlasAnimationComponent_Template* AtlasAnimationComponent::getAtlasTemplate() const
{
    return getTemplateAs<AtlasAnimationComponent_Template>();
}

void AtlasAnimationComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    if (const AtlasAnimationComponent_Template* tpl = getAtlasTemplate())
    {
        // A reload starts the batch afresh.
        m_atlasObject.clear();
        m_atlasObject.initialize(tpl->m_atlasMaterial, 1);
    }
    updatePosition();
    updateAABB();
}

void AtlasAnimationComponent::updatePosition()
{
    const AtlasAnimationComponent_Template* tpl = getAtlasTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    const Vec2d s = m_actor->getScale();
    const f32 hw = tpl->m_quadWidth * 0.5f * s.x;
    const f32 hh = tpl->m_quadHeight * 0.5f * s.y;
    const f32 ox = tpl->m_offset.x * s.x;
    const f32 oy = tpl->m_offset.y * s.y;
    const f32 angle = m_actor->getAngle() + tpl->m_angleOffset.ToRadians();
    Transform2d transform;
    transform.setFrom(m_actor->get2DPos(), Vec2d(std::cos(angle), std::sin(angle)), Vec2d(1.0f, 1.0f),
                      m_actor->isFlipped());
    m_corners[Corner_TopLeft] = transform.transformPos(Vec2d(ox - hw, oy + hh));
    m_corners[Corner_BottomLeft] = transform.transformPos(Vec2d(ox - hw, oy - hh));
    m_corners[Corner_BottomRight] = transform.transformPos(Vec2d(ox + hw, oy - hh));
    m_corners[Corner_TopRight] = transform.transformPos(Vec2d(ox + hw, oy + hh));
}

void AtlasAnimationComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    if (m_frameCount == 0)
    {
        // The count is known once the texture is loaded: until then the
        // object answers NoIndices and the question is asked again.
        const u32 count = m_atlasObject.getNumIndices();
        if (count != AtlasDynamicObject::NoIndices)
            m_frameCount = count;
    }
    else
    {
        updatePosition();
        updateAnimation(dt);
    }
    updateAABB();
}

void AtlasAnimationComponent::updateAnimation(f32 dt)
{
    const AtlasAnimationComponent_Template* tpl = getAtlasTemplate();
    if (!(dt > 0.0f) || m_frameCount == 0 || tpl == nullptr)
        return;
    m_frameTime += tpl->m_frameSpeed * dt;
    // A speed below 0 never steps back: the time waits at 0.
    if (!(m_frameTime > 0.0f))
    {
        m_frameTime = 0.0f;
        return;
    }
    const f32 steps = m_frameTime / dt;
    if (!(steps >= 1.0f))
        return;
    const u32 n = Math::checkedFloatToInt<u32>(steps);
    m_frameTime = std::fmod(m_frameTime, static_cast<f32>(n) * dt);
    m_frameIndex = static_cast<u32>((static_cast<u64>(m_frameIndex) + n) % m_frameCount);
}

void AtlasAnimationComponent::updateAABB()
{
    if (m_actor == nullptr)
        return;
    AABB box(m_corners[0]);
    for (u32 i = 1; i < 4; ++i)
        box.grow(m_corners[i]);
    m_actor->growAABB(box);
}

void AtlasAnimationComponent::batchPrimitives(const vector<View*>& views)
{
    if (m_actor == nullptr)
        return;
    GFXPrimitiveParam param = m_primitiveParam;
    param.m_colorFactor.m_a *= m_alpha;
    m_atlasObject.setPrimitiveParam(param);
    m_atlasObject.addQuad(static_cast<i32>(m_frameIndex), m_corners[Corner_TopLeft], m_corners[Corner_BottomLeft],
                          m_corners[Corner_BottomRight], m_corners[Corner_TopRight], 0.0f, UntintedQuadColor);
    m_atlasObject.draw(views, m_actor->getDepth(), getDepthOffset(), true, m_actor->getRef());
}

void AtlasAnimationComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    m_atlasMaterial.serializeWithLegacyTexture(serializer, flags);
    serializer->Serialize("frameSpeed", m_frameSpeed);
    serializer->Serialize("quadWidth", m_quadWidth);
    serializer->Serialize("quadHeight", m_quadHeight);
}

void AtlasAnimationComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    loadTemplateMaterial(m_atlasMaterial, m_materialLoaded);
}

void AtlasAnimationComponent_Template::onTemplateDelete(bool keep)
{
    unloadTemplateMaterial(m_atlasMaterial, m_materialLoaded);
    GraphicComponent_Template::onTemplateDelete(keep);
}
} // namespace ZOR
