#pragma once

#include "core/container/SafeArray.h"
#include "core/container/vector.h"
#include "core/string/StringID.h"
#include "core/types.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/blendTree/AnimTree/AnimTree.h"
#include "engine/blendTree/BlendTreeInstanceImage.h"
#include "engine/blendTree/InputCriterias.h"

// The skeletal animation component whose played sub-animations come from a
// 2D blend tree. Every update it runs its tree over its named inputs and hands
// the tree's leaves (sub-animations, weights, crossed marker events) to the
// base as the sub-animations to play. An animation request by name selects a
// node of the tree. Inputs are written by an installed input updater (a
// gameplay component), by name or position, and by EventSetFloatInput and
// EventSetUintInput; values are stored bit for bit whatever the input's type.
//
// The template builds once a load-in-place image of a tree instance; each
// component gets its own tree by one read of that image. While the base's
// direct-play counter is raised (cinematic sequences) the component plays
// like the base and the tree keeps its state.

namespace ZOR
{
class IUpdateAnimInputCriteria;
class AnimatedComponent_Template;

class AnimatedComponent : public AnimLightComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AnimatedComponent, AnimLightComponent, 0x62A12110u)

public:
    static constexpr u32 NoInput = 0xFFFFFFFFu;
    using NameList = SafeArray<StringID, 8>;

    AnimatedComponent() = default;
    ~AnimatedComponent() override;

    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onResourceLoaded() override;
    void onActorClearComponents() override;
    void onEvent(Event* event) override;

    bool updateData(f32 dt) override;
    void updateAnimTime(f32 dt) override;
    bool isInTransition() const override;
    // Records a node request (always accepted); the blend frames and the
    // priority are not used: blending comes from the tree's transitions.
    bool setAnim(const StringID& name, u32 blendFrames = 0xFFFFFFFFu, bool restart = false, u32 priority = 0) override;
    StringID getLastAnimSet() const override { return m_lastAnimSet; }
    void setFirstAnim() override;
    // Rewinds the cursors of the result; with sendEvents each rewound
    // sub-animation is announced by EventAnimChanged.
    void resetCurTime(bool sendEvents = false) override;
    bool isAnimToPlayFinished() const override { return isMainNodeFinished(); }
    bool getIsLooped() const override;
    u32 getNumAnimsPlaying() const override;
    StringID getAnimsPlayingName(u32 index) const override;
    u32 getNumAnims() const override;
    StringID getAnimsName(u32 index) const override;
    void processAnim() override;

    // The current node (or the one requested in the same update) starts again
    // at the next update.
    void resetTree();
    // Places a leaf's cursor at the tree's saved phase.
    void transfertTimeCursor(u32 leafIndex);
    static void getResultSubAnimNames(const AnimTreeResult& result, NameList& names);

    // Inputs. findInputIndex answers NoInput for a name no input has; an
    // index at or past the input count (NoInput included) changes nothing.
    u32 findInputIndex(const StringID& name) const;
    void setInput(const StringID& name, f32 value);
    void setInput(const StringID& name, u32 value);
    void setInputFromIndex(u32 index, f32 value);
    void setInputFromIndex(u32 index, u32 value);
    void setInputUpdater(IUpdateAnimInputCriteria* updater) { m_inputUpdater = updater; }
    IUpdateAnimInputCriteria* getInputUpdater() const { return m_inputUpdater; }
    const InputList& getInputs() const { return m_inputs; }

    bool isMainNodeFinished() const;
    bool isNodeValid(const StringID& name) const;
    // Length of the sub-animation of that name, 0 when the set has none.
    f32 getAnimDuration(const StringID& name) const;
    AnimTree* getTree() const { return m_tree; }
    const StringID& getAnimToSet() const { return m_animToSet; }

protected:
    const AnimatedComponent_Template* getAnimatedTemplate() const;
    void setInputBits(u32 index, u32 bits);
    void sendAnimChanged(const StringID& name);

    NameList m_prevSubAnimNames;
    NameList m_curSubAnimNames;
    IUpdateAnimInputCriteria* m_inputUpdater = nullptr;
    AnimTree* m_tree = nullptr;
    StringID m_animToSet;
    StringID m_lastAnimSet;
    InputList m_inputs;
    bool m_restartNode = false;
};

class AnimatedComponent_Template : public AnimLightComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(AnimatedComponent_Template, AnimLightComponent_Template, 0x9E401F14u)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(AnimatedComponent)

public:
    AnimatedComponent_Template();
    ~AnimatedComponent_Template() override;

    // Links the tree template and builds the instance image.
    void onTemplateLoaded(bool keep) override;
    void onTemplateDelete(bool keep) override;
    // A new tree read from the image; null without one.
    AnimTree* createTreeInstance() const;
    u32 findInputIndex(const StringID& name) const;
    // The tree template linked (every transition names existing nodes).
    bool isTreeLinked() const { return m_treeLinked; }

    vector<InputDesc, MemoryId::mId_Vector> m_inputDescs;
    AnimTree_Template m_treeTemplate;

private:
    // Built by onTemplateLoaded, freed by onTemplateDelete.
    BlendTreeInstanceImage<AnimTree>* m_treeImage = nullptr;
    bool m_treeLinked = false;
};
} // namespace ZOR
