#pragma once

// Registration of every node kind a 3D animation tree can hold (the generic
// branch kinds over the 3D result and the 3D leaf kinds): templates in the
// registry of 3D node templates, runtime nodes in that of 3D runtime nodes.

namespace ZOR
{
class ObjectFactory;

void registerAnimation3DTreeNodes(ObjectFactory& nodeTemplates, ObjectFactory& nodes);
} // namespace ZOR
