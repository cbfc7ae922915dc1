#pragma once

#include "core/types.h"

// The base object factory: creates the engine's placed-object classes
// (scenes, actors, sub-scene actors, friezes, polylines) from their class
// ids. Its class table comes with the object model.

namespace ZOR
{
class BaseObjectFactory
{
public:
    BaseObjectFactory() = default;
    ~BaseObjectFactory() = default;

    BaseObjectFactory(const BaseObjectFactory&) = delete;
    BaseObjectFactory& operator=(const BaseObjectFactory&) = delete;
};
} // namespace ZOR
