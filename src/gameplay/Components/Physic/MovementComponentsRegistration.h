#pragma once

// The movement physics components (stick-to-polyline, bounce, dynamic,
// particle, 3D) and their templates, in the component factories.

namespace ZOR
{
class ObjectFactory;

void registerMovementComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
} // namespace ZOR
