#pragma once

// Registers the detector and trigger components and their templates in the
// component and component-template factories.

namespace ZOR
{
class ObjectFactory;

void registerTriggerComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
} // namespace ZOR
