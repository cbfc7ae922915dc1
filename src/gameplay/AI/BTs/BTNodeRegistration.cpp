#include "gameplay/AI/BTs/BTNodeRegistration.h"

#include "gameplay/AI/BTs/BTActionActorListenEventSetFact.h"
#include "gameplay/AI/BTs/BTActionActorOverlapSetFact.h"
#include "gameplay/AI/BTs/BTActionBallisticsApex.h"
#include "gameplay/AI/BTs/BTActionBallisticsFixedGravity.h"
#include "gameplay/AI/BTs/BTActionCopyFact.h"
#include "gameplay/AI/BTs/BTActionJumpToBack.h"
#include "gameplay/AI/BTs/BTActionJumpToTarget.h"
#include "gameplay/AI/BTs/BTActionJumpToTargetInRange.h"
#include "gameplay/AI/BTs/BTActionOnComponentStateSetFact.h"
#include "gameplay/AI/BTs/BTActionOnInputSetFact.h"
#include "gameplay/AI/BTs/BTActionPlayAnim.h"
#include "gameplay/AI/BTs/BTActionPlayAnimWithTimer.h"
#include "gameplay/AI/BTs/BTActionRemoveFact.h"
#include "gameplay/AI/BTs/BTActionSendEventToActor.h"
#include "gameplay/AI/BTs/BTActionSetFact.h"
#include "gameplay/AI/BTs/BTActionStayIdle.h"
#include "gameplay/AI/BTs/BTActionStayIdleLookAt.h"
#include "gameplay/AI/BTs/BTActionWalkToTarget.h"
#include "gameplay/AI/BTs/BTDecider.h"
#include "gameplay/AI/BTs/BTDeciderDistance.h"
#include "gameplay/AI/BTs/BTDeciderFactCompare.h"
#include "gameplay/AI/BTs/BTDeciderFactEqual.h"
#include "gameplay/AI/BTs/BTDeciderHasActorsAlive.h"
#include "gameplay/AI/BTs/BTDeciderHasFact.h"
#include "gameplay/AI/BTs/BTDeciderHasPlayerBehind.h"
#include "gameplay/AI/BTs/BTDeciderHasPlayerNear.h"
#include "gameplay/AI/BTs/BTDelay.h"
#include "gameplay/AI/BTs/BTSequence.h"
#include "gameplay/AI/BTs/BTTimer.h"

namespace ZOR
{
void registerBTNodes(ObjectFactory& templates, ObjectFactory& nodes)
{
    registerBTNodePair<BTDecider, BTDecider_Template>(templates, nodes);
    registerBTNodePair<BTDeciderHasFact, BTDeciderHasFact_Template>(templates, nodes);
    registerBTNodePair<BTDeciderFactEqual, BTDeciderFactEqual_Template>(templates, nodes);
    registerBTNodePair<BTDeciderDistance, BTDeciderDistance_Template>(templates, nodes);
    registerBTNodePair<BTDeciderFactCompare, BTDeciderFactCompare_Template>(templates, nodes);
    registerBTNodePair<BTDeciderHasPlayerNear, BTDeciderHasPlayerNear_Template>(templates, nodes);
    registerBTNodePair<BTDeciderHasPlayerBehind, BTDeciderHasPlayerBehind_Template>(templates, nodes);
    registerBTNodePair<BTDeciderHasActorsAlive, BTDeciderHasActorsAlive_Template>(templates, nodes);
    registerBTNodePair<BTSequence, BTSequence_Template>(templates, nodes);
    registerBTNodePair<BTTimer, BTTimer_Template>(templates, nodes);
    registerBTNodePair<BTDelay, BTDelay_Template>(templates, nodes);
    registerBTNodePair<BTActionPlayAnim, BTActionPlayAnim_Template>(templates, nodes);
    registerBTNodePair<BTActionPlayAnimWithTimer, BTActionPlayAnimWithTimer_Template>(templates, nodes);
    registerBTNodePair<BTActionStayIdle, BTActionStayIdle_Template>(templates, nodes);
    registerBTNodePair<BTActionStayIdleLookAt, BTActionStayIdleLookAt_Template>(templates, nodes);
    registerBTNodePair<BTActionRemoveFact, BTActionRemoveFact_Template>(templates, nodes);
    registerBTNodePair<BTActionSetFact, BTActionSetFact_Template>(templates, nodes);
    registerBTNodePair<BTActionCopyFact, BTActionCopyFact_Template>(templates, nodes);
    registerBTNodePair<BTActionSendEventToActor, BTActionSendEventToActor_Template>(templates, nodes);
    registerBTNodePair<BTActionBallisticsFixedGravity, BTActionBallisticsFixedGravity_Template>(templates, nodes);
    registerBTNodePair<BTActionBallisticsApex, BTActionBallisticsApex_Template>(templates, nodes);
    registerBTNodePair<BTActionActorOverlapSetFact, BTActionActorOverlapSetFact_Template>(templates, nodes);
    registerBTNodePair<BTActionActorListenEventSetFact, BTActionActorListenEventSetFact_Template>(templates, nodes);
    registerBTNodePair<BTActionOnInputSetFact, BTActionOnInputSetFact_Template>(templates, nodes);
    registerBTNodePair<BTActionOnComponentStateSetFact, BTActionOnComponentStateSetFact_Template>(templates, nodes);
    // Movement leaves.
    registerBTNodePair<BTActionWalkToTarget, BTActionWalkToTarget_Template>(templates, nodes);
    registerBTNodePair<BTActionJumpToBack, BTActionJumpToBack_Template>(templates, nodes);
    registerBTNodePair<BTActionJumpToTarget, BTActionJumpToTarget_Template>(templates, nodes);
    registerBTNodePair<BTActionJumpToTargetInRange, BTActionJumpToTargetInRange_Template>(templates, nodes);
}
} // namespace ZOR
