#pragma once

#include "core/object/ObjectFactory.h"
#include "core/types.h"

// The base object factory: the class registry from which scene files create
// their placed objects by class id. It registers, in this order, Scene,
// Actor, SubSceneActor, Frise, PolyLine and MetaFrieze under the StringID of
// their class names. The manager registry owns one; code that reads scenes
// without the registry (tools, tests) gets a process-wide one.

namespace ZOR
{
class BaseObjectFactory
{
public:
    // Name of the held factory (identifies it in the core's factory list).
    static constexpr const char* FactoryName = "BaseObject";

    BaseObjectFactory();
    ~BaseObjectFactory();

    BaseObjectFactory(const BaseObjectFactory&) = delete;
    BaseObjectFactory& operator=(const BaseObjectFactory&) = delete;

    ObjectFactory& getFactory() { return m_factory; }
    const ObjectFactory& getFactory() const { return m_factory; }

    // The registry's factory when the registry made one, else a process-wide
    // factory made on first use.
    static ObjectFactory* get();

private:
    ObjectFactory m_factory;
};
} // namespace ZOR
