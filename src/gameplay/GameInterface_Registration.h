#pragma once

#include "core/object/ObjectFactory.h"

// How the fill steps register: the classes that exist are first staged (by
// their subsystems' own registration functions, or directly), then the fill
// step appends the staged records to its factory in the order of its list
// (GameInterface_Manifest). A staged class that its list does not name, or
// that is held off as a stand-in, is left out.

namespace ZOR
{
struct RegistryManifest;

class ClassStaging
{
public:
    ClassStaging() : m_factory("class staging") {}

    ObjectFactory& factory() { return m_factory; }
    const ObjectFactory& factory() const { return m_factory; }

    template <typename T>
    void add()
    {
        m_factory.RegisterObject<T>(T::GetClassCRCStatic());
    }

    // Appends to target, in the order of the list of fillFunction for the
    // target's factory, the staged records of the list's classes (same
    // class id and class name). Returns how many were registered.
    u32 commitTo(ObjectFactory* target, const char* fillFunction) const;
    // The same with the list given.
    u32 commitTo(ObjectFactory* target, const RegistryManifest& list) const;

private:
    ObjectFactory m_factory;
};

// The engine's and this library's component classes and templates, staged.
void stageComponentClasses(ClassStaging& components, ClassStaging& componentTemplates);
} // namespace ZOR
