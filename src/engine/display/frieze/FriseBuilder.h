#pragma once

#include <vector>

#include "engine/display/frieze/FriseBuildData.h"

// One frieze build, as a job over plain data: the frieze copies its settings
// and point list in, runs build() and takes the mesh build buffers and the
// collision point lists out. The steps keep the names the frieze code uses
// everywhere (edge list, corners, collision, filling, the generic method and
// the mesh emitters), each in the source file of its area.
//
// Builds are not reentrant; one builder serves one build at a time and may be
// reused (build() starts from a clean state).

namespace ZOR
{
class FriseBuilder
{
public:
    FriseBuilder(const FriseBuildSettings& settings, const FriseBuildShape& shape);

    // The whole build (the frieze pipeline's steps 3 to 7 for the methods
    // built here). forCooking keeps nothing apart: the outputs are the same.
    void build(bool forCooking = false);

    // ---- pipeline
    void initDatas(bool forCooking);
    void checkDataConsistency();
    i32 getFirstNoFillTextureIndex() const;

    // ---- edge list
    void copyEdgeFromPolyline(std::vector<edgeFrieze>& edges);
    void buildEdgeList(std::vector<edgeFrieze>& edges, bool removeSmallLastEdge);
    bool buildEdgeListInSkew(std::vector<edgeFrieze>& edges);
    void finalizeEdgeFriezeList(std::vector<edgeFrieze>& edges);
    static bool updateEdgeFriezeVector(edgeFrieze& edge, const Vec2d& sight);
    static void updateEdgeFriezePosition(edgeFrieze& edge, const Vec2d& newPos);
    void skipEdgeFrieze(std::vector<edgeFrieze>& edges, u32 index, u32 idPrev, u32 idPrevPrev);
    bool insertNewEdge(std::vector<edgeFrieze>& edges, u32 index, u32 idPrev);
    void buildEdgePoints(edgeFrieze& edge) const;
    static void setNormEdge(edgeFrieze& edge);
    f32 getEdgeNormMin() const;
    f32 getEdgeRunNormMin() const;
    f32 getNormMinToSnap(const std::vector<edgeFrieze>& edges, u32 index, u32 idPrev, f32 normMin,
                         f32 runNormMin) const;
    bool isEdgeRun(const std::vector<edgeFrieze>& edges, u32 index, u32 idPrev) const;
    u32 getCountBuildEgdes(const std::vector<edgeFrieze>& edges) const;
    u32 getCountSnapEgdes(const std::vector<edgeFrieze>& edges) const;
    bool findNextBuildEdge(const std::vector<edgeFrieze>& edges, u32& index) const;
    u32 getIdEdgeNext(u32 index) const { return (index + 1) % m_rd.m_edgeCount; }
    u32 getIdEdgeLast(u32 index) const { return (index + m_rd.m_edgeCount - 1) % m_rd.m_edgeCount; }
    static Vec2d getPosStartOnNormalEdge(const edgeFrieze& edge, f32 t);
    static Vec2d getPosStopOnNormalEdge(const edgeFrieze& edge, f32 t);
    static Vec2d getPosOnCornerEdge(const edgeFrieze& edge, f32 t);
    static bool isEdgeWithHoleCollision(const edgeFrieze& edge) { return (edge.m_holeMode & 1u) != 0; }
    bool isEdgeWithHoleVisual(const edgeFrieze& edge) const;
    // The band's border points where it stops exactly at a visual hole,
    // 0.001 before it or after it, from the point list.
    void setPosStartOnEdgeWithHoleVisual(const edgeFrieze& edge, Vec2d& down, Vec2d& up) const;
    void setPosStopOnEdgeWithHoleVisual(const edgeFrieze& edge, Vec2d& down, Vec2d& up, u32 idPointEnd) const;

    // ---- corners and snapping
    bool buildEdgeCorner(edgeFrieze& edge, edgeFrieze& prev, f32 cornerLimit, f32& dot);
    bool setIntersectionDown(const edgeFrieze& prev, edgeFrieze& edge) const;
    bool setIntersectionUp(const edgeFrieze& prev, edgeFrieze& edge) const;
    bool skipWrongEdge(edgeFrieze& edge, edgeFrieze& prev, f32 dot) const;
    bool skipSmallEdge(const std::vector<edgeFrieze>& edges, const edgeFrieze& prev, const edgeFrieze& edge,
                       f32 minLength, i32 idBefore) const;
    static bool setScaleAverage(edgeFrieze& edge, edgeFrieze& prev);
    static bool isScaleEqual(const edgeFrieze& edge, const edgeFrieze& prev);
    void snapEdge(std::vector<edgeFrieze>& edges, u32 idSnap, u32 idNext);
    void snapEdgeListPointsWithInter(std::vector<edgeFrieze>& edges);
    static void snapEdgesPointsWithInter(edgeFrieze& edge, edgeFrieze& prev, edgeFrieze* prevPrev, bool allSnapped);
    static void updateEdgeHeight(edgeFrieze& edge, edgeFrieze& prev);
    void snapAllEdge(std::vector<edgeFrieze>& edges);

    // ---- generic method
    void buildFrieze_InGeneric(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    bool buildEdgeRunList_InGeneric(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    void buildVB_InGeneric(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    void buildCollision_InGeneric(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                  std::vector<collisionRun>& collisionRuns);

    // ---- UVs and outlines
    // Steps of a rounded corner of angle turned at factor (smoothness and
    // height share) and scale: at least 1, and at most MaxCornerSteps, so
    // that stray scales or smoothness values cannot ask for any number.
    static constexpr u32 MaxCornerSteps = 1024;
    static u32 getCornerStepNb(f32 angle, f32 factor, f32 scale);
    void setEdgeNormUv(edgeFrieze& edge, const edgeFrieze* prev, const edgeFrieze* next) const;
    void setEdgeRunNormUv(std::vector<edgeFrieze>& edges, const edgeRun& run) const;
    void setEdgeRunCoeffUv(std::vector<edgeFrieze>& edges, edgeRun& run) const;
    void setEdgeRunListNormUv(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs) const;
    f32 getUvCornerBy2(const edgeRun& run, const edgeFrieze& edge, const edgeFrieze& prev) const;
    void buildOutline_EdgeRunWithCornerSquare(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges,
                                              const edgeRun& run, f32 ratio, u32 skipStart, u32 skipStop,
                                              bool collision) const;
    // The same outline with rounded corners: arcs of smoothness-dependent
    // step counts, or Bezier curves where the band's height changes.
    void buildOutline_EdgeRunWithCornerRounder(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges,
                                               const edgeRun& run, f32 ratio, f32 smoothness, u32 skipStart,
                                               u32 skipStop, bool collision) const;
    void buildOutline_CornerRounder(std::vector<Vec2d>& out, const edgeFrieze& edge, const edgeFrieze& prev, f32 ratio,
                                    f32 smoothness) const;
    void buildOutline_CornerRounderBlending(std::vector<Vec2d>& out, const edgeFrieze& prev, const edgeFrieze& edge,
                                            f32 ratioA, f32 ratioB, f32 smoothness) const;
    void buildOutline_StartEdgeRunCornerRounder(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges,
                                                const edgeRun* prevRun, const edgeRun& run, f32 ratioA, f32 ratioB,
                                                f32 smoothness, bool collision) const;
    static void buildOutline_CornerSquare(std::vector<Vec2d>& out, const edgeFrieze& edge, const edgeFrieze& prev,
                                          f32 ratio);
    void buildOutline_StartEdgeRunCornerSquare(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges,
                                               const edgeRun* prevRun, const edgeRun& run, f32 ratioA, f32 ratioB,
                                               bool collision) const;
    bool buildOutlineFromHole(std::vector<Vec2d>& out, const edgeFrieze& edge, const edgeFrieze& prev, f32 ratioA,
                              f32 ratioB, bool collision) const;
    void buildOutline_PosStartOnEdgeWithHole(std::vector<Vec2d>& out, const edgeFrieze& edge, f32 ratio,
                                             bool collision) const;
    void buildOutline_PosStopOnEdgeWithHole(std::vector<Vec2d>& out, const edgeFrieze& edge, f32 ratio, u32 holePoint,
                                            bool collision) const;
    void setPos_CornerSquareBlending(Vec2d& p0, Vec2d& p3, Vec2d& middle, const edgeFrieze& edge,
                                     const edgeFrieze& prev, f32 ratioA, f32 ratioB) const;
    void buildOutline_initPosCornerRounderBlending(const edgeFrieze& prev, const edgeFrieze& edge, Vec2d& a, Vec2d& b,
                                                   f32 ratioA, f32 ratioB) const;

    // ---- collision
    bool isEdgeRunCollisionable(const edgeRun& run, const edgeFrieze& firstEdge) const;
    f32 getCollisionOffSet(const edgeRun& run, const collisionRun& colRun) const;
    StringID getCollisionGameMaterial(i32 idTex) const;
    bool buildCollisionRunList(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                               std::vector<collisionRun>& collisionRuns);
    u32 buildCollisionRunListDouble(std::vector<collisionRun>& collisionRuns) const;
    void verifyCollision(std::vector<edgeRun>& runs, std::vector<collisionRun>& collisionRuns) const;
    void buildCollision_EdgeRunList(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                    std::vector<collisionRun>& collisionRuns);
    void buildCollision_CornerSquare_StartEdgeRun(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges,
                                                  u32 idEdge, f32 offset, const collisionRun& colRun) const;
    void buildCollision_CornerSquare_StopEdgeRun(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges,
                                                 u32 idEdge, f32 offset, const collisionRun& colRun) const;
    void addPointsCollision(const std::vector<Vec2d>& outline, const std::vector<CollisionByGameMat>& ranges,
                            const collisionRun& colRun);
    static bool isParallelEdges(const Vec2d& a, const Vec2d& b, const Vec2d& c, f32 tolerance);
    void finalizeCollisionList();

    // ---- filling
    void buildFilling(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    void buildFilling_Points(std::vector<Vec2d>& points, const std::vector<edgeFrieze>& edges,
                             const std::vector<edgeRun>& runs) const;
    void setFillingSafe(const std::vector<Vec2d>& points, std::vector<Vec2d>& safe) const;
    void buildFilling_VB(std::vector<Vec2d>& points, FriseIndexList& fillIndices);
    void buildVB_FillGradient(std::vector<edgeFrieze>& edges);
    f32 getFillOffset(const edgeRun& run) const;
    Vec2d getFillUv(const Vec2d& point) const;

    // ---- mesh emitters
    void setVtxColor(const FriseBuildTexture& texture, ColorInteger& up, ColorInteger& down) const;
    void setVtxColorWithExtrem(const FriseBuildTexture& texture, ColorInteger& up, ColorInteger& down,
                               ColorInteger& upExtremity, ColorInteger& downExtremity, bool forceExtremity) const;
    // Whether count more vertices fit the 16-bit indices of the buffer being
    // filled (the animated one during an animated strip); past the limit
    // that buffer takes no more vertices (one log line per build).
    // addStaticVertex appends one vertex under that rule.
    bool hasVertexRoom(u32 count);
    bool addStaticVertex(const Vec2d& pos, f32 z, ColorInteger color, const Vec2d& uv);
    void buildVB_Static_Quad(FriseIndexList& list, const Vec2d* pos, const Vec2d* uv, const ColorInteger* color,
                             bool flip, const f32* zOffsets = nullptr);
    void addIndex_Static_Quad(FriseIndexList& list, u16& indexDown, u16& indexUp, bool flip);
    static void setFlipQuadWithAlphaBorder(bool& flip, ColorInteger a, ColorInteger b);
    void setExtrudeExtremityZ();
    // The same strip into the animated buffers: lower vertices stay put,
    // upper ones sway along their edge or corner, corner fans copy the motion
    // of the vertex before the corner.
    void buildVB_Anim_EdgeRun(const std::vector<edgeFrieze>& edges, const edgeRun& run, FriseIndexList& list,
                              ColorInteger colorUp, ColorInteger colorDown, ColorInteger colorUpExtremity, f32 uvFactor,
                              ColorInteger colorDownExtremity, u16& indexDown, u16& indexUp, Vec2d& uvUp,
                              Vec2d& uvDown);
    void setVtxAnim(VertexPNC3T& vertex, f32 angle);
    void buildVB_Static_EdgeRun(const std::vector<edgeFrieze>& edges, const edgeRun& run, FriseIndexList& list,
                                ColorInteger colorUp, ColorInteger colorDown, ColorInteger colorUpExtremity,
                                f32 uvFactor, ColorInteger colorDownExtremity, u16& indexDown, u16& indexUp,
                                Vec2d& uvUp, Vec2d& uvDown);

    // ---- meshes along edges (FriseMeshElement.cpp)
    // With mesh entries in the configuration, quads and edge-run strips go
    // to the mesh path instead of being emitted. The lookup finds no mesh
    // instances, so the path consumes them and emits nothing.
    // Most slots one run is cut into.
    static constexpr u32 MaxMeshSlots = 65536;
    bool buildVB_Static_QuadMeshAlone(const Vec2d* pos, const Vec2d* uv);
    bool buildVB_Static_EdgeRunMesh(const std::vector<edgeFrieze>& edges, const edgeRun& run, const Vec2d& uvUp,
                                    const Vec2d& uvDown, f32 uvDirection);
    bool buildVB_Static_QuadMesh(const Vec2d* pos, const Vec2d* uv);
    // The first mesh entry whose UV rectangle holds the point (else the one
    // passed in); the instance list sized to its elements. Whether mesh
    // instances were found.
    bool getUVMeshes(const Vec2d& uv, const FriseBuildMeshData*& data, std::vector<Mesh3dInfo>& instances) const;
    // The run cut into slots of the configured UV length (their count
    // rounded, the slots stretched to cover the run), each slot cut at the
    // edges it spans; visual holes and collapsed edges get no piece. Returns
    // the slot count.
    u32 getEdgeRunMeshSlots(const std::vector<edgeFrieze>& edges, const edgeRun& run, const Vec2d& uvUp,
                             const Vec2d& uvDown, f32 uvDirection, std::vector<FriseMeshSlot>& out) const;

    // ---- state of the build (read by tests, the frieze and its dumps)
    const FriseBuildSettings& m_settings;
    const FriseBuildShape& m_shape;
    RecomputeData m_rd;
    std::vector<edgeFrieze> m_edges;
    std::vector<edgeRun> m_edgeRuns;
    std::vector<collisionRun> m_collisionRuns;
    FriseMeshBuildData m_mesh;
    std::vector<FriseCollisionPointList> m_collision;
    // Visits of the last edge-list walk, against its budget.
    u64 m_walkVisits = 0;
    u64 m_walkBudget = 0;

private:
    struct CornerBlock;
    // Appends a strip column (lower then upper vertex) at the given points,
    // moving as the edge's upper border in an animated strip.
    void addColumn(const edgeFrieze& edge, const Vec2d& posDown, const Vec2d& posUp, ColorInteger up, ColorInteger down,
                   const Vec2d& uvUp, const Vec2d& uvDown, u16& indexDown, u16& indexUp);
    void addVtxOnStartPosEdge(const edgeFrieze& edge, const edgeFrieze* prev, ColorInteger up, ColorInteger down,
                              const Vec2d& uvUp, const Vec2d& uvDown, u16& indexDown, u16& indexUp);
    void addVtxOnStopPosEdge(const edgeFrieze& edge, ColorInteger up, ColorInteger down, const Vec2d& uvUp,
                             const Vec2d& uvDown, u16& indexDown, u16& indexUp);
    // Where an animated strip stops or starts beside a visual hole: the
    // edge's border moved along the edge, not the hole's own points.
    void besideHole(const edgeFrieze& edge, bool atStop, Vec2d& down, Vec2d& up) const;
    void buildVB_Static_EdgeRunCorner(CornerBlock& block);
    void buildVB_Static_Corner(CornerBlock& block, const edgeFrieze& edgeCur, const edgeFrieze& edgeNext);
    // How each vertex of an animated run moves: not at all, along a
    // direction (angle), or as an earlier vertex of the run.
    struct AnimTag
    {
        enum Kind : u8
        {
            Still,
            Sway,
            CopyOf,
        };
        Kind m_kind = Still;
        f32 m_angle = 0.0f;
        u32 m_source = 0;
    };
    void tagLastVertex(AnimTag::Kind kind, f32 angle = 0.0f, u32 source = 0);
    f32 animAngleOnEdge(const edgeFrieze& edge) const;
    f32 animAngleOnCorner(const edgeFrieze& edge) const;
    bool m_edgeRunStarted = false;
    bool m_animRun = false;
    std::vector<AnimTag> m_animTags;
    bool m_staticBufferFull = false;
    bool m_animBufferFull = false;
};
} // namespace ZOR
