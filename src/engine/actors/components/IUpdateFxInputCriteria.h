#pragma once

// Implemented by a component that feeds an effect bank's named inputs
// itself: once installed as the bank's input provider, it is asked at the
// start of every bank update, before the effects read their inputs.

namespace ZOR
{
class IUpdateFxInputCriteria
{
public:
    virtual ~IUpdateFxInputCriteria() = default;
    virtual void updateFxInput() = 0;
};
} // namespace ZOR
