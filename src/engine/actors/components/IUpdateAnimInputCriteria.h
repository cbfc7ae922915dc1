#pragma once

// Implemented by a gameplay component that drives an animated component's
// blend tree: once installed as the tree's input updater, it is asked every
// update (with a non-zero step) to write the tree's inputs for the frame.

namespace ZOR
{
class IUpdateAnimInputCriteria
{
public:
    virtual ~IUpdateAnimInputCriteria() = default;
    virtual void updateAnimInput() = 0;
};
} // namespace ZOR
