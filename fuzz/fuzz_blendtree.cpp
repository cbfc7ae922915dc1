// Reads arbitrary bytes as a blend tree template made of the generic branch
// kinds and a small leaf. A template that reads completely writes the same
// bytes back; once linked, its instance image is written and read into one
// block, and the tree runs a few updates over changing inputs without reading
// outside its lists.
#include "FuzzCooked.h"
#include "core/file/Path.h"
#include "core/object/ObjectFactory.h"
#include "engine/blendTree/BlendTree.h"
#include "engine/blendTree/BlendTreeInstanceImage.h"
#include "engine/blendTree/BlendTreeNodeRegistration.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
struct FuzzResult : BlendTreeResult<FuzzResult>
{
    void updateBlend(BlendTreeResultBase* other, bool isMain, bool isDominant, f32 weight) override
    {
        BlendTreeResult<FuzzResult>::updateBlend(other, isMain, isDominant, weight);
        m_weight += static_cast<FuzzResult*>(other)->m_weight * weight;
    }
    void addLayer(BlendTreeResultBase* layer) override
    {
        BlendTreeResult<FuzzResult>::addLayer(layer);
        m_weight += static_cast<FuzzResult*>(layer)->m_weight;
    }
    void clear() override
    {
        BlendTreeResult<FuzzResult>::clear();
        m_weight = 0.0f;
    }
    f32 m_weight = 0.0f;
};

class FuzzLeaf_Template : public BlendTreeNodeTemplate<FuzzResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FuzzLeaf_Template, BlendTreeNodeTemplate<FuzzResult>)

public:
    BlendTreeNode<FuzzResult>* createNode() const override;
};

class FuzzLeaf : public BlendTreeNode<FuzzResult>
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FuzzLeaf, BlendTreeNode<FuzzResult>)

public:
    void updateResult(f32, const InputList&, BlendTreeResultBase* result) override
    {
        BlendTreeNode<FuzzResult>::updateResult(0.0f, InputList(), result);
        static_cast<FuzzResult*>(result)->m_weight += 1.0f;
    }
};

BlendTreeNode<FuzzResult>* FuzzLeaf_Template::createNode() const
{
    return FuzzLeaf::CreateNewObjectStatic();
}

struct Registries
{
    ObjectFactory templates{"FuzzTreeNode"};
    ObjectFactory nodes{"FuzzTreeNodeInstance"};
    Registries()
    {
        registerGenericBlendTreeNodes<FuzzResult>(templates, nodes);
        templates.RegisterObject<FuzzLeaf_Template>(FuzzLeaf_Template::GetClassCRCStatic());
        nodes.RegisterObject<FuzzLeaf>(FuzzLeaf::GetClassCRCStatic());
    }
};

Registries& registries()
{
    static Registries* s_registries = new Registries();
    return *s_registries;
}

// A tree template bound to the fuzz registries, as the 2D and 3D tree
// templates bind to theirs.
class FuzzTreeTemplate : public BlendTreeTemplate<FuzzResult>
{
public:
    FuzzTreeTemplate()
    {
        m_nodeFactory = &registries().templates;
        m_nodeInstanceFactory = &registries().nodes;
    }
};

using FuzzTree = BlendTree<FuzzResult>;

void run(FuzzTree& tree, const FuzzTreeTemplate& treeTemplate, InputList& inputs, const uint8_t* data, size_t size)
{
    // Every named node is requested in turn, with inputs taken from the data.
    u32 step = 0;
    for (const auto& entry : treeTemplate.m_nodeMap)
    {
        if (step >= 16)
            break;
        tree.m_requestedNode = entry.first;
        tree.m_skipTransitionsOnce = (step % 5) == 4;
        tree.m_restartActiveNode = (step % 3) == 2;
        for (u32 i = 0; i < inputs.size(); ++i)
            inputs[i].setValue(size > 0 ? static_cast<f32>(data[(step + i) % size]) / 64.0f - 1.0f : 0.0f);
        tree.update(0.05f * static_cast<f32>(step % 4), inputs);
        tree.update(0.1f, inputs);
        ++step;
    }
    tree.validate();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 16))
        return 0;
    FuzzTreeTemplate treeTemplate;
    if (!Fuzz::readCooked(data, size, treeTemplate))
        return 0;
    {
        FuzzTreeTemplate again;
        Fuzz::rereadCooked(treeTemplate, again);
    }
    if (!treeTemplate.onTemplateLoaded(Path()))
        return 0;

    // Inputs of the names the seeds use, one of them an integer.
    InputList inputs;
    inputs.push_back(Input(StringID("x"), 0.0f));
    inputs.push_back(Input(StringID("y"), 0.0f));
    inputs.push_back(Input(StringID("n"), 0u));

    BlendTreeInstanceImage<FuzzTree> image;
    check(image.build(treeTemplate));
    FuzzTree* tree = image.createInstance();
    check(tree != nullptr);
    BlendTreeInitData<FuzzResult> initData;
    initData.m_inputs = &inputs;
    tree->init(&initData, &treeTemplate);
    run(*tree, treeTemplate, inputs, data, size);
    BlendTreeInstanceImage<FuzzTree>::destroyInstance(tree);
    treeTemplate.onTemplateDelete();
    return 0;
}
