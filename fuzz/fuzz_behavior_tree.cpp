// Reads arbitrary bytes as the behaviour-tree AI component's cooked template:
// the tree template (root reference, listed node templates, composites with
// their child references, timers, delays) and the component's options. A
// template that reads completely writes the same bytes back; once loaded
// (dangling references, loops and endless nesting are refused), its instance
// blob is read into one buffer and the tree runs a few frames.
#include "FuzzCooked.h"
#include "core/object/ObjectFactory.h"
#include "core/random/Seeder.h"
#include "gameplay/AI/BTs/BTDecider.h"
#include "gameplay/AI/BTs/BTDelay.h"
#include "gameplay/AI/BTs/BTNodeRegistration.h"
#include "gameplay/AI/BTs/BTSequence.h"
#include "gameplay/AI/BTs/BTTimer.h"
#include "gameplay/AI/BTs/BehaviorTree.h"
#include "gameplay/Components/AI/BTAIComponent.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
// The composites and the delay: nodes that need no actor.
struct Registries
{
    ObjectFactory templates{"FuzzBTNodes"};
    ObjectFactory nodes{"FuzzBTNodesInstance"};
    Registries()
    {
        registerBTNodePair<BTDecider, BTDecider_Template>(templates, nodes);
        registerBTNodePair<BTSequence, BTSequence_Template>(templates, nodes);
        registerBTNodePair<BTTimer, BTTimer_Template>(templates, nodes);
        registerBTNodePair<BTDelay, BTDelay_Template>(templates, nodes);
        setBTNodeFactories(&templates, &nodes);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 16))
        return 0;
    static Registries* registries = new Registries();
    setBTNodeFactories(&registries->templates, &registries->nodes);
    Seeder::getSharedSeeder().setSeed(static_cast<u32>(size));

    BTAIComponent_Template componentTemplate;
    if (!Fuzz::readCooked(data, size, componentTemplate))
        return 0;
    {
        BTAIComponent_Template again;
        Fuzz::checkCookedRoundTripInto(componentTemplate, again);
    }
    componentTemplate.onTemplateLoaded(false);
    if (componentTemplate.hasInstanceBlob())
    {
        for (u32 instance = 0; instance < 2; ++instance)
        {
            BehaviorTree* tree = componentTemplate.createTreeInstance();
            check(tree != nullptr);
            check(tree->isLoadedInPlace());
            tree->init(&componentTemplate.getTreeTemplate(), nullptr);
            tree->onBecomeActive();
            for (u32 frame = 0; frame < 12; ++frame)
            {
                tree->update(size > 0 ? static_cast<f32>(data[frame % size]) / 256.0f : 0.1f);
                tree->updateAnimInput();
            }
            if (tree->getRoot() != nullptr)
            {
                (void)tree->getRoot()->validate(nullptr);
                tree->getRoot()->onDeactivate();
            }
            tree->onBecomeInactive();
            BehaviorTree::destroyInstance(tree);
        }
    }
    componentTemplate.onTemplateDelete(false);
    return 0;
}
