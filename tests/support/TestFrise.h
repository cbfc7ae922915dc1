#pragma once

#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/FriseConfig.h"

namespace ZOR
{
// A frieze given its config directly, in place of one loaded with a template.
class TestFrise : public Frise
{
public:
    void setConfig(const FriseConfig* config) { m_template = config; }
};
} // namespace ZOR
