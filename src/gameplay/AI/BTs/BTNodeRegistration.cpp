#include "gameplay/AI/BTs/BTNodeRegistration.h"

#include "gameplay/AI/BTs/BTDecider.h"
#include "gameplay/AI/BTs/BTDelay.h"
#include "gameplay/AI/BTs/BTSequence.h"
#include "gameplay/AI/BTs/BTTimer.h"

namespace ZOR
{
void registerBTNodes(ObjectFactory& templates, ObjectFactory& nodes)
{
    registerBTNodePair<BTDecider, BTDecider_Template>(templates, nodes);
    registerBTNodePair<BTSequence, BTSequence_Template>(templates, nodes);
    registerBTNodePair<BTTimer, BTTimer_Template>(templates, nodes);
    registerBTNodePair<BTDelay, BTDelay_Template>(templates, nodes);
}
} // namespace ZOR
