#include "gameplay/AI/BTs/SequenceBlackboard.h"

namespace ZOR
{
SequenceFactSource* SequenceBlackboard::create()
{
    return new SequenceBlackboard();
}

bool SequenceBlackboard::getFactKind(const StringID& name, u32& kind) const
{
    const BaseFact* fact = m_blackboard.findFact(name);
    if (fact == nullptr)
        return false;
    kind = fact->getType();
    return true;
}
} // namespace ZOR
