#include "engine/display/frieze/Frise.h"

// Drawing of a frieze: its meshes queued into the views with the run-time
// primitive parameters.

namespace ZOR
{
void Frise::resetGFXPrimitiveParamRunTime()
{
    m_primitiveParamRunTime = m_primitiveParam;
}

void Frise::batchPrimitives(const vector<View*>& views)
{
    (void)views;
}
} // namespace ZOR
