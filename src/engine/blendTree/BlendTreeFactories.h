#pragma once

#include "core/object/ObjectFactory.h"

// The class registries of blend-tree nodes: per result type one for node
// templates (read with tree templates) and one for runtime nodes (instance
// images). The game interface creates them at start-up and hands them over
// here; the engine never reaches into the gameplay layer for them.

namespace ZOR
{
struct BlendTreeFactories
{
    ObjectFactory* m_animTreeNode = nullptr;                // "AnimTreeNode": 2D node templates
    ObjectFactory* m_animTreeNodeInstance = nullptr;        // "AnimTreeNodeInstance": 2D runtime nodes
    ObjectFactory* m_animation3DTreeNode = nullptr;         // "Animation3DTreeNode": 3D node templates
    ObjectFactory* m_animation3DTreeNodeInstance = nullptr; // "Animation3DTreeNodeInstance": 3D runtime nodes
};

// The registries in use (all null until the game interface made them).
const BlendTreeFactories& getBlendTreeFactories();
// Sets them (the game interface at start-up and shutdown, tests).
void setBlendTreeFactories(const BlendTreeFactories& factories);
} // namespace ZOR
