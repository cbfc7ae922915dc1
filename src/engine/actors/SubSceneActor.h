#pragma once

#include "core/types.h"
#include "engine/picking/Pickable.h"

// An object that carries a whole scene with its transform: the objects of
// the sub-scene take it as their parent space. Here it holds the sub-scene
// link and the options the pickables of that scene read (single piece, view
// mask); loading and driving the sub-scene come with the actor model.

namespace ZOR
{
class Scene;

class SubSceneActor : public Pickable
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SubSceneActor, Pickable)

public:
    SubSceneActor() = default;

    Scene* getSubScene() const { return m_subScene; }
    // Links the scene and records this actor as its owner.
    void setSubScene(Scene* scene);

    bool getSinglePiece() const { return m_singlePiece; }
    void setSinglePiece(bool singlePiece) { m_singlePiece = singlePiece; }
    // True when this actor or an owning sub-scene actor up the chain is single piece.
    bool isSinglePieceByHierarchy() const;
    // Writes the view mask of the actor's entry into the pickable's entry
    // (-1 when the actor has no entry); 'reset' writes -1.
    static void setViewMaskForPickable(Pickable* pickable, bool reset);

private:
    Scene* m_subScene = nullptr;
    bool m_singlePiece = false;
};
} // namespace ZOR
