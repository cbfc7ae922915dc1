#include "gameplay/Components/Misc/PatchCurveComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/Components/Misc/MaterialPathCopy.h"

#include <cmath>

namespace ZOR
{
void PatchCurveComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("GraphicComponent_Template");
    GraphicComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("GraphicComponent_Template");
    serializeMaterialWithPathCopy(serializer, flags, m_materialPathCopy, m_material);
    serializer->Serialize("startWidth", m_startWidth);
    serializer->Serialize("endWidth", m_endWidth);
    serializer->Serialize("tileLength", m_tileLength);
    serializer->Serialize("scrollSpeed", m_scrollSpeed);
    serializer->Serialize("zOffset", m_zOffset);
    serializer->Serialize("segmentLength", m_segmentLength);
    serializer->Serialize("parentBone", m_parentBone);
    serializer->Serialize("childBone", m_childBone);
    serializer->Serialize("childNormalBlend", m_childNormalBlend);
    serializer->Serialize("reverseUV", m_reverseUV);
}

void PatchCurveComponent_Template::onTemplateLoaded(bool keep)
{
    GraphicComponent_Template::onTemplateLoaded(keep);
    loadTemplateMaterial(m_material, m_materialLoaded);
    m_invSegmentLength = m_segmentLength > 0.0f ? 1.0f / m_segmentLength : 0.0f;
}

void PatchCurveComponent_Template::onTemplateDelete(bool keep)
{
    unloadTemplateMaterial(m_material, m_materialLoaded);
    GraphicComponent_Template::onTemplateDelete(keep);
}

const PatchCurveComponent_Template* PatchCurveComponent::getPatchCurveTemplate() const
{
    return getTemplateAs<PatchCurveComponent_Template>();
}

void PatchCurveComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    GraphicComponent::onActorLoaded(hotReload);
    m_animComponent = m_actor != nullptr ? m_actor->GetComponent<AnimLightComponent>() : nullptr;
}

void PatchCurveComponent::Update(f32 dt)
{
    GraphicComponent::Update(dt);
    m_time += dt;
}

Vec2d PatchCurveComponent::getAttachPosition(const Actor& actor, const AnimLightComponent* anim, const StringID& bone)
{
    if (anim != nullptr)
    {
        const i32 index = anim->getBoneIndex(bone);
        Vec2d pos;
        if (index >= 0 && anim->getBonePos(static_cast<u32>(index), pos))
            return pos;
    }
    return actor.get2DPos();
}

Vec2d PatchCurveComponent::getParentNormal() const
{
    const f32 a = m_actor != nullptr ? m_actor->getAngle() : 0.0f;
    return Vec2d(-std::sin(a), std::cos(a));
}

Vec2d PatchCurveComponent::getChildNormal(f32 childAngle, const Vec2d& parent, const Vec2d& child) const
{
    const PatchCurveComponent_Template* tpl = getPatchCurveTemplate();
    const f32 blend = tpl != nullptr ? tpl->m_childNormalBlend : 0.5f;
    const Vec2d toParent = parent - child;
    const f32 length = toParent.norm();
    const Vec2d towards =
        length > MinDirectionLength ? Vec2d(toParent.x / length, toParent.y / length) : Vec2d(0.0f, 0.0f);
    const Vec2d up(-std::sin(childAngle), std::cos(childAngle));
    return towards * (1.0f - blend) - up * blend;
}

void PatchCurveComponent::computeCommonData(const Vec2d& parent, const Vec2d& child, f32& uParent, f32& uChild) const
{
    const PatchCurveComponent_Template* tpl = getPatchCurveTemplate();
    const f32 length = (parent - child).norm();
    const f32 tileLength = tpl != nullptr ? tpl->m_tileLength : 0.0f;
    const f32 scrollSpeed = tpl != nullptr ? tpl->m_scrollSpeed : 0.0f;
    const f32 repeats = tileLength != 0.0f ? length / tileLength : 1.0f;
    const f32 offset = scrollSpeed != 0.0f ? -scrollSpeed * m_time : 0.0f;
    // Reversed, the range is s - r .. s laid the other way: s at the parent,
    // s - r at the child. Putting s - r at the parent would only shift the
    // texture, not turn it to run from the child.
    if (tpl != nullptr && tpl->m_reverseUV)
    {
        uParent = offset;
        uChild = offset - repeats;
    }
    else
    {
        uParent = offset;
        uChild = offset + repeats;
    }
}
} // namespace ZOR
