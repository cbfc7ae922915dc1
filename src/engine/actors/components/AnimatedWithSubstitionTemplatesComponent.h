#pragma once

#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/actors/components/AnimatedComponent.h"

// An animated component whose placed instance carries lists of animation-name
// substitutions. EventChangeSubstitutionTemplateAnim selects one list (or
// none); while a list is selected every requested name that it maps is
// replaced by its substitute before it reaches the blend tree, and the last
// request is answered back under the name the caller used. A list index at or
// past the number of lists selects no list.

namespace ZOR
{
struct AnimSubst
{
    ZOR_DECLARE_SERIALIZE_STRUCT(AnimSubst)

public:
    StringID m_untemplated; // the name as requested
    StringID m_templated;   // the name played instead
};

struct AnimSubstsTemplate
{
    ZOR_DECLARE_SERIALIZE_STRUCT(AnimSubstsTemplate)

public:
    vector<AnimSubst, MemoryId::mId_Vector> m_substs;
};

class AnimatedWithSubstitionTemplatesComponent : public AnimatedComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AnimatedWithSubstitionTemplatesComponent, AnimatedComponent, 0x9D1DBAC6u)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 NoList = 0xFFFFFFFFu;

    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onEvent(Event* event) override;

    bool setAnim(const StringID& name, u32 blendFrames = 0xFFFFFFFFu, bool restart = false, u32 priority = 0) override;
    StringID getLastAnimSet() const override;
    // The played cursor that carries the substitute of cursor index's
    // sub-animation name; null when cursor index has no sub-animation or no
    // played cursor carries that name.
    SubAnim* getCurSubAnim(u32 index) const override;

    // The substitute of a requested name under the selected list (the name
    // itself when none applies), and the reverse.
    const StringID& AnimSubstsTemplates_GetTemplated(const StringID& name) const;
    const StringID& AnimSubstsTemplates_GetUntemplated(const StringID& name) const;

    u32 getSubstIndex() const { return m_substIndex; }
    // Selects a list (NoList: none) for the next requests.
    void setSubstIndex(u32 index) { m_substIndex = index; }
    vector<AnimSubstsTemplate, MemoryId::mId_Vector>& getSubstLists() { return m_substLists; }

private:
    // The selected list, null when none is or the index is past the lists.
    const AnimSubstsTemplate* getSelectedList() const;

    u32 m_substIndex = NoList;
    vector<AnimSubstsTemplate, MemoryId::mId_Vector> m_substLists;
};

class AnimatedWithSubstitionTemplatesComponent_Template : public AnimatedComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AnimatedWithSubstitionTemplatesComponent_Template, AnimatedComponent_Template,
                                     0x5C30805Du)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AnimatedWithSubstitionTemplatesComponent)
};
} // namespace ZOR
