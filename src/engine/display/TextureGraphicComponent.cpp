#include "engine/display/TextureGraphicComponent.h"

#include "core/log/Log.h"
#include "core/math/AABB.h"
#include "core/math/MathTools.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/display/UVAtlas.h"

#include <cmath>
#include <utility>

namespace ZOR
{
namespace
{
// A colour channel times 256, 0 below 0 and 255 above 255, else truncated.
u32 channelByte(f32 value)
{
    const f32 scaled = value * 256.0f;
    if (scaled > 255.0f)
        return 255;
    if (scaled > 0.0f)
        return static_cast<u32>(scaled);
    return 0;
}

// Brings a UV pair back by a whole period when its midpoint passes it.
void wrapUVPair(f32& a, f32& b, f32 period)
{
    const f32 middle = (a + b) * 0.5f;
    if (std::fabs(middle) <= period)
        return;
    const f32 shift = middle >= 0.0f ? period : -period;
    a -= shift;
    b -= shift;
}
} // namespace

// ---- serialization

void TextureGraphicComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent");
    GraphicComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent");
    if (!serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
        return;
    // Legacy text data names the texture in front of the material.
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
        serializer->Serialize("quadTexture", m_instanceMaterial.getTexturePath(TEXSET_ID_DIFFUSE));
    serializer->endMeetsConditionFlags();
    serializer->SerializeEnum("anchor", m_anchor);
    if (serializer->OpenGroup("material"))
    {
        m_instanceMaterial.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("spriteIndex", m_spriteIndex);
}

void TextureGraphicComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Editor))
        serializer->Serialize("quadTexture", m_quadMaterial.getTexturePath(TEXSET_ID_DIFFUSE));
    serializer->endMeetsConditionFlags();
    if (serializer->OpenGroup("quadMaterial"))
    {
        m_quadMaterial.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    serializer->Serialize("color", m_color);
    serializer->Serialize("rotationX", m_rotationX);
    serializer->Serialize("rotationY", m_rotationY);
    serializer->Serialize("rotationZ", m_rotationZ);
    serializer->Serialize("spinX", m_spinX);
    serializer->Serialize("spinY", m_spinY);
    serializer->Serialize("spinZ", m_spinZ);
    serializer->Serialize("size", m_size);
    serializer->Serialize("quadDepth", m_quadDepth);
    serializer->Serialize("draw2D", m_draw2D);
    serializer->Serialize("draw2DNoScreenRatio", m_draw2DNoScreenRatio);
}

void TextureGraphicComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    if (!m_quadMaterial.getTexturePath(TEXSET_ID_DIFFUSE).isEmpty())
    {
        m_quadMaterial.onLoaded(getTemplateResources());
        m_quadMaterialLoaded = true;
    }
}

void TextureGraphicComponent_Template::onTemplateDelete(bool keep)
{
    unloadTemplateMaterial(m_quadMaterial, m_quadMaterialLoaded);
    GraphicComponent_Template::onTemplateDelete(keep);
}

// ---- component

TextureGraphicComponent::TextureGraphicComponent()
{
    m_quad.m_material = &m_drawMaterial;
    m_quad.setUVs(Vec2d(0.0f, 0.0f), Vec2d(1.0f, 1.0f));
}

const TextureGraphicComponent_Template* TextureGraphicComponent::getTextureTemplate() const
{
    return getTemplateAs<TextureGraphicComponent_Template>();
}

bool TextureGraphicComponent::needsDraw2D() const
{
    const TextureGraphicComponent_Template* tpl = getTextureTemplate();
    return (m_actor != nullptr && m_actor->getIs2D()) || (tpl != nullptr && tpl->m_draw2D);
}

bool TextureGraphicComponent::needsDraw2DNoScreenRatio() const
{
    const TextureGraphicComponent_Template* tpl = getTextureTemplate();
    return (m_actor != nullptr && m_actor->getIs2DNoScreenRatio()) || (tpl != nullptr && tpl->m_draw2DNoScreenRatio);
}

bool TextureGraphicComponent::hasLoadedTexture() const
{
    const Texture* texture = m_drawMaterial.getTexture(TEXSET_ID_DIFFUSE);
    return texture != nullptr && texture->isPhysicallyLoaded();
}

void TextureGraphicComponent::setMaterial(const GFX_MATERIAL& material)
{
    m_drawMaterial = material;
    m_quad.m_material = &m_drawMaterial;
    m_quad.setPassFilterFlag(0);
    m_quad.addPassFilterFlag(m_drawMaterial, m_quad.getCommonParam().m_occludeInfo);
}

void TextureGraphicComponent::setSwapMaterial(const GFX_MATERIAL* material)
{
    if (material != nullptr)
        setMaterial(*material);
    else if (!m_instanceMaterial.getTexturePath(TEXSET_ID_DIFFUSE).isEmpty())
        setMaterial(m_instanceMaterial);
    else if (const TextureGraphicComponent_Template* tpl = getTextureTemplate())
        setMaterial(tpl->m_quadMaterial);
}

void TextureGraphicComponent::setTextureFile(const Path& path)
{
    Path& current = m_instanceMaterial.getTexturePath(TEXSET_ID_DIFFUSE);
    if (current == path)
        return;
    ResourceContainer* container = m_actor != nullptr ? &m_actor->getResourceContainer() : nullptr;
    if (!current.isEmpty() && container != nullptr)
        m_instanceMaterial.onUnLoaded(container);
    current = path;
    if (!path.isEmpty() && container != nullptr)
        m_instanceMaterial.onLoaded(container);
    setMaterial(m_instanceMaterial);
}

void TextureGraphicComponent::getTextureFile(Path& path) const
{
    path = m_instanceMaterial.getTexturePathSet().getTexturePath(TEXSET_ID_DIFFUSE);
}

void TextureGraphicComponent::setOverideMaterialTexture(Texture* texture)
{
    m_drawMaterial.getTextureSet().setTexture(TEXSET_ID_DIFFUSE, texture);
}

bool TextureGraphicComponent::setNewSpriteIndex(u32 index)
{
    m_currentSpriteIndex = index;
    const Texture* texture = m_drawMaterial.getTexture(TEXSET_ID_DIFFUSE);
    const UVAtlas* atlas = texture != nullptr ? texture->getUVAtlas() : nullptr;
    if (atlas == nullptr || index == NoSpriteIndex || !atlas->isIndexValid(static_cast<i32>(index)))
        return false;
    const vector<Vec2d>& corners = atlas->getUVDataAt(static_cast<i32>(index)).getUVs();
    if (corners.size() < 2)
    {
        ZOR_LOG_WARNING("TextureGraphicComponent: atlas entry %u holds %u points, not a rectangle", index,
                        corners.size());
        return false;
    }
    m_quad.setUVs(corners[0], corners[1]);
    return true;
}

void TextureGraphicComponent::onResourceLoaded()
{
    GraphicComponent::onResourceLoaded();
    setNewSpriteIndex(m_currentSpriteIndex);
}

Vec2d TextureGraphicComponent::getSize() const
{
    const TextureGraphicComponent_Template* tpl = getTextureTemplate();
    return tpl != nullptr ? tpl->m_size : Vec2d(0.0f, 0.0f);
}

Vec2d TextureGraphicComponent::computeMiddleCenterOffset(const Vec2d& size) const
{
    const f32 w = size.x * 0.5f;
    const f32 h = size.y * 0.5f;
    Vec2d offset(0.0f, 0.0f);
    switch (m_anchor)
    {
    case Anchor_TopLeft:
        offset = Vec2d(w, h);
        break;
    case Anchor_MiddleLeft:
        offset = Vec2d(w, 0.0f);
        break;
    case Anchor_MiddleRight:
        offset = Vec2d(-w, 0.0f);
        break;
    case Anchor_TopCenter:
        offset = Vec2d(0.0f, h);
        break;
    case Anchor_TopRight:
        offset = Vec2d(-w, h);
        break;
    case Anchor_BottomCenter:
        offset = Vec2d(0.0f, -h);
        break;
    case Anchor_BottomLeft:
        offset = Vec2d(w, -h);
        break;
    case Anchor_BottomRight:
        offset = Vec2d(-w, -h);
        break;
    case Anchor_Center:
    default:
        break;
    }
    // The table is in 2D terms (y down); 3D y points up.
    if (!needsDraw2D())
        offset.y = -offset.y;
    return offset;
}

void TextureGraphicComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    GraphicComponent::onActorLoaded(kind);
    const TextureGraphicComponent_Template* tpl = getTextureTemplate();
    u32 blendMode = tpl != nullptr ? tpl->m_blendMode : m_quad.m_blendMode;
    if (!m_instanceMaterial.getTexturePath(TEXSET_ID_DIFFUSE).isEmpty())
    {
        if (m_actor != nullptr)
            m_instanceMaterial.onLoaded(&m_actor->getResourceContainer());
        setMaterial(m_instanceMaterial);
        blendMode = m_instanceMaterial.getBlendMode();
    }
    else if (tpl != nullptr)
    {
        setMaterial(tpl->m_quadMaterial);
    }
    if (tpl != nullptr)
        m_currentRotation =
            Vec3d(tpl->m_rotationX.ToRadians(), tpl->m_rotationY.ToRadians(), tpl->m_rotationZ.ToRadians());
    m_quad.m_blendMode = blendMode;
    placeQuad();
    m_quad.m_pos.z = 0.0f;
    if (m_actor != nullptr)
        m_actor->registerEvent(EventShowClassId, this);
    m_currentSpriteIndex = m_spriteIndex;
    updateAABB();
}

void TextureGraphicComponent::onActorClearComponents()
{
    if (m_actor != nullptr && !m_instanceMaterial.getTexturePath(TEXSET_ID_DIFFUSE).isEmpty())
        m_instanceMaterial.onUnLoaded(&m_actor->getResourceContainer());
    GraphicComponent::onActorClearComponents();
}

void TextureGraphicComponent::placeQuad()
{
    if (m_actor == nullptr)
        return;
    const TextureGraphicComponent_Template* tpl = getTextureTemplate();
    const Vec2d size =
        (tpl != nullptr && m_drawMaterial.getTexture(TEXSET_ID_DIFFUSE) != nullptr) ? tpl->m_size : Vec2d(0.0f, 0.0f);
    const Vec2d templateOffset = tpl != nullptr ? tpl->m_offset : Vec2d(0.0f, 0.0f);
    const Vec2d anchorOffset = computeMiddleCenterOffset(size);
    Vec3d local(anchorOffset.x - templateOffset.x, anchorOffset.y - templateOffset.y, 0.0f);
    m_actor->transformLocalPosToWorld(local);
    m_quad.m_pos = local;
    m_quad.m_size = size * m_actor->getScale();
}

void TextureGraphicComponent::updateAABB()
{
    if (m_actor == nullptr)
        return;
    const Vec2d half = m_quad.m_size * 0.5f;
    AABB box(-half, half);
    box.RotateAround(m_actor->getAngle(), Vec2d(0.0f, 0.0f));
    box.Translate(Vec2d(m_quad.m_pos.x, m_quad.m_pos.y));
    m_actor->growAABB(box);
}

void TextureGraphicComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    if (m_actor == nullptr)
        return;
    const TextureGraphicComponent_Template* tpl = getTextureTemplate();

    // Parameters with the actor's box for the fog test.
    m_quad.setCommonParam(m_primitiveParam);
    m_quad.getCommonParam().m_fogVolume = m_actor->getAABB();
    m_quad.adjustZPassFilterFlag(m_primitiveParam.m_occludeInfo);

    const Color tint = tpl != nullptr ? tpl->m_color : Color(1.0f, 1.0f, 1.0f, 1.0f);
    const Color& factor = m_primitiveParam.m_colorFactor;
    m_quad.m_color = channelByte(tint.m_r * factor.m_r) | (channelByte(tint.m_g * factor.m_g) << 8) |
                     (channelByte(tint.m_b * factor.m_b) << 16) | (channelByte(tint.m_a * factor.m_a * m_alpha) << 24);

    placeQuad();

    const f32 flip = (m_actor->isFlipped() && !m_actor->getIs2D()) ? MTH_PI : 0.0f;
    m_quad.m_angleX = m_currentRotation.x + flip;
    m_quad.m_angleY = m_currentRotation.y;
    m_quad.m_angle = m_actor->getAngle() + m_currentRotation.z + flip;

    const GFX_UVANIM& first = m_drawMaterial.getUVAnim(0);
    const GFX_UVANIM& second = m_drawMaterial.getUVAnim(1);
    Vec2d uvStart = m_quad.getUVStart() + Vec2d(first.m_speedU, first.m_speedV) * dt;
    Vec2d uvEnd = m_quad.getUVEnd() + Vec2d(second.m_speedU, second.m_speedV) * dt;
    wrapUVPair(uvStart.x, uvEnd.x, UVWrapPeriod);
    wrapUVPair(uvStart.y, uvEnd.y, UVWrapPeriod);
    m_quad.setUVs(uvStart, uvEnd);

    if (tpl != nullptr)
        m_currentRotation += Vec3d(tpl->m_spinX, tpl->m_spinY, tpl->m_spinZ) * dt;

    updateAABB();
    m_quad.getCommonParam().m_fogVolume = m_actor->getAABB();
}

void TextureGraphicComponent::batchPrimitives(const vector<View*>& views)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (!m_visible || m_actor == nullptr || adapter == nullptr || !hasLoadedTexture())
        return;
    const TextureGraphicComponent_Template* tpl = getTextureTemplate();
    const f32 depth = m_actor->getDepth() + getDepthOffset() + (tpl != nullptr ? tpl->m_quadDepth : 0.0f);
    adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_MAIN>(views, &m_quad, depth, m_actor->getRef());
}

void TextureGraphicComponent::batchPrimitives2D(const vector<View*>& views)
{
    GFXAdapter* adapter = GFXAdapter::getptr();
    if (!m_visible || m_actor == nullptr || adapter == nullptr || !hasLoadedTexture())
        return;
    const TextureGraphicComponent_Template* tpl = getTextureTemplate();
    m_quad2D.m_color = m_quad.m_color;
    m_quad2D.m_width = m_quad.m_size.x;
    m_quad2D.m_height = m_quad.m_size.y;
    const Vec2d centre = m_actor->get2DPos();
    Vec2d pos(m_quad.m_pos.x, m_quad.m_pos.y);
    const f32 angle = m_actor->getAngle();
    if (angle != 0.0f)
    {
        // The quad's centre back to the unrotated place; the quad turns
        // about the actor when drawn.
        const Vec2d d = pos - centre;
        const f32 c = std::cos(angle);
        const f32 s = std::sin(angle);
        pos = Vec2d(centre.x + c * d.x + s * d.y, centre.y - s * d.x + c * d.y);
    }
    m_quad2D.m_posX = pos.x - m_quad2D.m_width * 0.5f;
    m_quad2D.m_posY = pos.y - m_quad2D.m_height * 0.5f;
    m_quad2D.m_z = 0.0f;
    m_quad2D.m_angle = m_quad.m_angle;
    m_quad2D.m_pivot = centre;
    m_quad2D.m_texture = m_drawMaterial.getTexture(TEXSET_ID_DIFFUSE);
    m_quad2D.m_uvStart = m_quad.getUVStart();
    m_quad2D.m_uvEnd = m_quad.getUVEnd();
    if (m_actor->isFlipped())
        std::swap(m_quad2D.m_uvStart.x, m_quad2D.m_uvEnd.x);
    m_quad2D.setCommonParam(m_quad.getCommonParam());
    m_quad2D.adjustZPassFilterFlag(m_quad.getCommonParam().m_occludeInfo);
    const f32 depth = m_actor->getDepth() + getDepthOffset() + (tpl != nullptr ? tpl->m_quadDepth : 0.0f);
    adapter->getZlistManager().AddPrimitiveInZList<GFX_ZLIST_2D>(views, &m_quad2D, depth, m_actor->getRef());
}
} // namespace ZOR
