#pragma once

namespace ZOR
{
class ObjectFactory;

// The trajectory node and follower components and their templates.
void registerTrajectoryComponents(ObjectFactory& components, ObjectFactory& componentTemplates);
} // namespace ZOR
