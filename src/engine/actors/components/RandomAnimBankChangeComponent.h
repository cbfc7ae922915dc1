#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"

// Gives each placed instance of an animated actor a random look. When the
// actor becomes active it draws, for every group of alternative bank changes
// of its animation (the changes that redirect the same first id), one of the
// alternatives or the bank as authored, and it draws which of the template's
// listed patches to remove. The choices are applied to the actor's skeletal
// animation component (bank changes to its sub-animation set, removed patches
// as patch changes to the invalid id) and kept in the component's serialized
// state, so that a restored checkpoint shows the same look.

namespace ZOR
{
class AnimLightComponent;
class RandomAnimBankChangeComponent_Template;

class RandomAnimBankChangeComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RandomAnimBankChangeComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 MaxParts = 6;

    // One chosen bank change: the group key (the id its changes redirect)
    // and the chosen change's name (invalid: the bank as authored).
    struct strRandomAnimBankPart
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(strRandomAnimBankPart)

    public:
        StringID m_bankId;
        StringID m_changeId;
        AnimLightComponent* m_animation = nullptr; // runtime back reference
    };

    // One patch drawn for removal.
    struct strRandomPatchName
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(strRandomPatchName)

    public:
        StringID m_patchName;
        const RandomAnimBankChangeComponent_Template* m_template = nullptr; // runtime back reference
    };
    using PatchList = vector<strRandomPatchName, MemoryId::mId_Vector>;

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void validate(bool& ok) override { ok = true; }
    void onFinalizeLoad() override;
    void onBecomeActive() override;

    // Draws the choices (once, or at every activation with redraw set);
    // nothing without an animation component.
    void tryToComputeRand();
    // Applies the stored choices to the animation component.
    void refreshAnimBankChanges();

    bool isDrawn() const { return m_drawn; }
    u32 getPartCount() const { return m_partCount; }
    const strRandomAnimBankPart& getPart(u32 index) const { return m_parts[index]; }
    const PatchList& getRemovedPatches() const { return m_removedPatches; }
    bool getRedrawOnActivation() const { return m_redrawOnActivation; }
    void setRedrawOnActivation(bool redraw) { m_redrawOnActivation = redraw; }

protected:
    const RandomAnimBankChangeComponent_Template* getTemplateData() const;

    AnimLightComponent* m_animation = nullptr;
    bool m_redrawOnActivation = false;
    bool m_drawn = false;
    bool m_spareFlag = true;
    u32 m_partCount = 0;
    strRandomAnimBankPart m_parts[MaxParts];
    PatchList m_removedPatches;
};

class RandomAnimBankChangeComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(RandomAnimBankChangeComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(RandomAnimBankChangeComponent)

public:
    // A patch that may be removed, with its chance of removal in percent.
    struct tplRandomPatchNames
    {
        ZOR_DECLARE_SERIALIZE_STRUCT(tplRandomPatchNames)

    public:
        StringID m_patchName;
        f32 m_probability = 0.0f;
    };

    // Empties the list, then appends every listed patch whose draw of
    // 100 x (shared Seeder float) is at most its probability.
    void getRandomPatchNameToRemoved(RandomAnimBankChangeComponent::PatchList& list) const;
    // Whether the patch is among the listed ones.
    bool listsPatch(const StringID& name) const;

    vector<tplRandomPatchNames, MemoryId::mId_Vector> m_randomPatchNames;
};
} // namespace ZOR
