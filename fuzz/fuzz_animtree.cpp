// Reads arbitrary bytes as a 2D animation tree template made of every 2D node
// kind. A template that reads completely writes the same bytes back; once
// linked, its instance image is written and read into one block, bound to a
// small sub-animation set, and the tree runs a few updates over changing
// inputs without reading outside its lists.
#include "FuzzCooked.h"
#include "core/file/Path.h"
#include "core/object/ObjectFactory.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/blendTree/AnimTree/AnimTree.h"
#include "engine/blendTree/AnimTree/AnimTreeLoadResource.h"
#include "engine/blendTree/BlendTreeInstanceImage.h"
#include "engine/blendTree/BlendTreeRandom.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
struct Registries
{
    ObjectFactory templates{"AnimTreeNode"};
    ObjectFactory nodes{"AnimTreeNodeInstance"};
    Registries() { registerAnimTreeNodes(templates, nodes); }
};

Registries& registries()
{
    static Registries* s_registries = new Registries();
    return *s_registries;
}

class FuzzTreeTemplate : public AnimTree_Template
{
public:
    FuzzTreeTemplate()
    {
        m_nodeFactory = &registries().templates;
        m_nodeInstanceFactory = &registries().nodes;
    }
};

// "walk" and "lever" play once over a second, "run" loops.
struct FuzzSet
{
    SubAnimSet_Template setTemplate;
    SubAnimSet set;
    AnimTreeLoadResource load;
    FuzzSet()
    {
        for (const char* name : {"walk", "run", "lever"})
        {
            SubAnim_Template t;
            t.m_name = StringID(name);
            t.m_loop = StringID(name) == StringID("run");
            setTemplate.m_subAnims.push_back(t);
        }
        setTemplate.postSerialize(nullptr);
        for (SubAnim_Template& t : setTemplate.m_subAnims)
            t.m_stopTime = 1.0f;
        set.setTemplate(&setTemplate);
        load.m_subAnimSet = &set;
    }
};

void run(AnimTree& tree, const FuzzTreeTemplate& treeTemplate, InputList& inputs, const uint8_t* data, size_t size)
{
    u32 step = 0;
    for (const auto& entry : treeTemplate.m_nodeMap)
    {
        if (step >= 16)
            break;
        tree.m_requestedNode = entry.first;
        for (u32 i = 0; i < inputs.size(); ++i)
            inputs[i].setValue(size > 0 ? static_cast<f32>(data[(step + i) % size]) / 64.0f - 1.0f : 0.0f);
        for (u32 k = 0; k < 4; ++k)
            tree.update(0.1f * static_cast<f32>(k % 3), inputs);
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
    seedBlendTreeRandom(1);
    FuzzTreeTemplate treeTemplate;
    if (!Fuzz::readCooked(data, size, treeTemplate))
        return 0;
    {
        FuzzTreeTemplate again;
        Fuzz::rereadCooked(treeTemplate, again);
    }
    if (!treeTemplate.onTemplateLoaded(Path()))
        return 0;

    InputList inputs;
    inputs.push_back(Input(StringID("c"), 0.0f));
    inputs.push_back(Input(StringID("state"), 0.0f));
    inputs.push_back(Input(StringID("on"), 0u));

    FuzzSet set;
    BlendTreeInstanceImage<AnimTree> image;
    check(image.build(treeTemplate));
    AnimTree* tree = image.createInstance();
    check(tree != nullptr);
    BlendTreeInitData<AnimTreeResult> initData;
    initData.m_inputs = &inputs;
    tree->init(&initData, &treeTemplate);
    tree->onLoadResource(&set.load);
    run(*tree, treeTemplate, inputs, data, size);
    BlendTreeInstanceImage<AnimTree>::destroyInstance(tree);
    treeTemplate.onTemplateDelete();
    return 0;
}
