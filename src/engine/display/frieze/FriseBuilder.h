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
class UVdata;
class UVparameters;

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
    // The two ends of an open frieze, the last step of buildEdgeList: the
    // first kept edge ends square, and a last edge not longer than the
    // minimum goes (or is snapped when it turns).
    void buildOpenEnds(std::vector<edgeFrieze>& edges, bool removeSmallLastEdge, f32 normMin, f32 runNormMin);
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

    // ---- overlay method (FriseOverlayBuild.cpp)
    // Build method 9: with vertex animation on and a drawable texture
    // configuration, sprites scattered along the edges into the overlay
    // buffers (m_mesh.m_overlayTextureIndex names that configuration).
    void buildFrieze_InOverlay(std::vector<edgeFrieze>& edges);
    void buildVB_InOverlay(const FriseBuildTexture& texture, const std::vector<edgeFrieze>& edges);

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
    // A cubic curve from prev's end at ratioA to edge's start at ratioB. half
    // 0 appends the whole curve, a negative half its first half (to the
    // middle), a positive half its second (from the middle); with a point,
    // both control points are that point, otherwise they are pulled along
    // the borders.
    void buildOutline_CornerRounderBlending(std::vector<Vec2d>& out, const edgeFrieze& prev, const edgeFrieze& edge,
                                            f32 ratioA, f32 ratioB, f32 smoothness, i32 half = 0,
                                            const Vec2d* point = nullptr) const;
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
    // A square corner between two heights of the outline: its two ends and
    // the middle of the curve joining them; the forms for the start of a
    // run (edge idEdge after the corner: middle and end) and its stop (edge
    // idEdge before it, ratios swapped: start and middle).
    void buildOutline_CornerSquareBlending(std::vector<Vec2d>& out, const edgeFrieze& edge, const edgeFrieze& prev,
                                           f32 ratioA, f32 ratioB) const;
    void buildOutline_CornerSquareBlending_startEdgeRun(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges,
                                                        u32 idEdge, f32 ratioA, f32 ratioB) const;
    void buildOutline_CornerSquareBlending_stopEdgeRun(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges,
                                                       u32 idEdge, f32 ratioA, f32 ratioB) const;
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
    // The clean-up of finalizeCollisionList on any lists: nearly collinear
    // middle points go, lists of fewer than two points go, and a list whose
    // ends lie within 0.1 of each other becomes a loop (a two-point one goes).
    static void cleanCollisionLists(std::vector<FriseCollisionPointList>& lists);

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

    // ---- build-method dispatch and the helpers the methods share
    // Runs the configured method's build and collision steps.
    void buildMethod();
    // With at least 2 runs, merges consecutive runs of one texture (a
    // looping frieze first starts after the trailing runs that share the
    // first run's texture).
    void orderEdgeRunListByTextureId(std::vector<edgeRun>& runs) const;
    // The start U. The frieze's start offset is first reduced to a whole
    // number of texture parts within one texture length (kept in
    // m_uvXStart for the frieze); the U is that count of parts.
    f32 getUvX_Start();
    // setEdgeRunCoeffUv on every textured run; true when there was one.
    bool setEdgeRunListCoeffUv(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs) const;
    // The texture configuration of a direction zone: -1 past the zone table
    // or for a stored index that names no texture configuration.
    i32 getTextureIndexByZone(u32 zone) const;

    // ---- extremity methods (2, 13 and 6)
    void buildFrieze_InExtremity(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs, f32 extremityRatio);
    void buildFrieze_InExtremitySimple(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    bool buildEdgeRunList_InExtremity(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    f32 getExtremityLong(f32 ratio) const;
    // Shortens the first edge at its start and the last at its end by the
    // cap lengths less the overhang (the edges are not yet built).
    void subtractOffsetExtremity(std::vector<edgeFrieze>& edges, f32 startLength, f32 stopLength);
    void setUvXExtremity_InExtremity(Vec2d& startCapU, Vec2d& stopCapU) const;
    // Band and caps; capLength in widths, cap U pairs (outer, inner) at the
    // start and (inner, outer) at the stop.
    void buildVB_InExtremity(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs, f32 capLength,
                             const Vec2d& startCapU, const Vec2d& stopCapU);
    void buildCollision_InExtremity(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                    std::vector<collisionRun>& collisionRuns);

    // ---- zone and sector methods: architecture (3, 11), pipe (5), pipe
    // patch (12) and roundness (0). Each build starts from fresh tables: the
    // zone bounds follow the build's own settings and the alternation of the
    // architecture corner tiles starts at 0.
    struct UvCornerArchi;
    struct UvLinearArchi;
    struct UvLinear;
    struct UvLinear_InPipePatch;
    struct UvsByAngle_InRoundness;
    static constexpr u32 ZoneContinuityNext_Out[4] = {1, 3, 0, 2};
    static constexpr u32 ZoneContinuityNext_In[4] = {2, 0, 3, 1};
    // Zone of a direction when the side zones are 2 x zoneAngle wide: 0
    // towards +x, 1 towards -y, 2 towards +y, 3 towards -x (bounds
    // inclusive, tested in that order).
    static u32 getZoneIdByAngle(const Vec2d& direction, f32 zoneAngle);
    // Texture configuration of a direction sector: -1 when the table has no
    // such entry or its entry names no texture configuration.
    i32 getTextureIndexBySector(u32 sector) const;
    bool isTextureIndexValid(i32 index) const;
    bool isEdgeRunWithSwitchTexture(const edgeRun& run, const std::vector<edgeFrieze>& edges) const;
    // The kept edge before index (cyclic on a looping frieze), or -1.
    i32 getIdLastLastEdgeBuild(const std::vector<edgeFrieze>& edges, u32 index) const;
    void insertNewEdgeInEdgeList(std::vector<edgeFrieze>& edges, const edgeFrieze& newEdge, u32 position);
    static void setScaleNewEdge(edgeFrieze& newEdge, const edgeFrieze& before, const edgeFrieze& after);
    Vec2d buildCollision_getCornerExtremityWithCoord(i32 idTex, const collisionRun& colRun, const edgeFrieze& edge,
                                                     const edgeFrieze& prev, f32 a, f32 b) const;
    // Mode 1: corner and start point; 0: stop and corner point; any other:
    // all three. idEdge is the edge after the corner.
    void buildCollision_ExtremityWithCoord(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges, u32 idEdge,
                                           i32 idTex, const collisionRun& colRun, f32 a, f32 b, i32 mode) const;
    // The collision runs of the zone methods: edge runs outlined as in the
    // generic method; the joint at the start of a collision run (mode 1),
    // between two of its edge runs (mode -1) and at its end (mode 0) made by
    // joint, idEdge being the edge after the corner and run its edge run.
    // holeEnds: ends beside an edge hidden both ways stop at the hole;
    // materialPerRun: each edge run opens its own game-material range.
    // Starts a zone method's run list: the first usable texture
    // configuration into idTexConfig; without one, a single untextured run
    // over every edge and false.
    bool beginZoneRunList(std::vector<edgeRun>& runs, i32& idTexConfig) const;
    // The texture of a run of zone: the zone's table entry, else idTexConfig.
    i32 getZoneRunTexture(u32 zone, i32 idTexConfig) const;
    // Two steps of every collision run: a new game-material range opened
    // at a joint (which added the points from jointStart on) for a run with
    // a material of its own, and the edges of the run's j-th edge run.
    void openCollisionRangeAtJoint(std::vector<CollisionByGameMat>& ranges, CollisionByGameMat& range,
                                   const edgeRun& run, size_t jointStart, size_t outlineSize) const;
    void buildCollision_OutlineEdgeRun(std::vector<Vec2d>& outline, const std::vector<edgeFrieze>& edges,
                                       const edgeRun& run, const collisionRun& colRun, u32 j, f32 offset) const;
    // previous: the offset the collision run before this one ended with (-1
    // before the first), which a rounded start takes for its corner point.
    using CollisionJoint = void (FriseBuilder::*)(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges,
                                                  u32 idEdge, const edgeRun& run, const collisionRun& colRun, f32 a,
                                                  f32 b, f32 previous, i32 mode) const;
    void buildCollision_ZoneRuns(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                 std::vector<collisionRun>& collisionRuns, CollisionJoint joint, bool holeEnds,
                                 bool materialPerRun);
    void buildCollision_JointInArchi(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges, u32 idEdge,
                                     const edgeRun& run, const collisionRun& colRun, f32 a, f32 b, f32 previous,
                                     i32 mode) const;
    void buildCollision_JointInPipe(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges, u32 idEdge,
                                    const edgeRun& run, const collisionRun& colRun, f32 a, f32 b, f32 previous,
                                    i32 mode) const;
    void buildCollision_JointOnPatch(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges, u32 idEdge,
                                     const edgeRun& run, const collisionRun& colRun, f32 a, f32 b, f32 previous,
                                     i32 mode) const;

    // architecture
    void buildFrieze_InArchi(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    void buildFrieze_InArchiSimple(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    void buildCollision_InArchi(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                std::vector<collisionRun>& collisionRuns);
    u32 getZoneId_InArchi(const Vec2d& direction) const;
    u32 getIdStartEdge_InArchi(const std::vector<edgeFrieze>& edges) const;
    bool isEdgeRun_InArchi(const std::vector<edgeFrieze>& edges, u32 index, u32 idPrev, u32 idPrevPrev) const;
    bool buildEdgeRunList_InArchi(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    bool insertNewEdge_InArchi(std::vector<edgeFrieze>& edges, u32 index, u32 idPrev);
    edgeFrieze buildNewEdge_InArchi(std::vector<edgeFrieze>& edges, u32 index, u32 idPrev) const;
    void buildVB_InArchi_Static(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs, UvLinearArchi* table);
    void buildVB_Static_CornerSquareExt(FriseIndexList& list, const edgeFrieze& edge, const edgeFrieze& prev,
                                        UvCornerArchi& corner, ColorInteger colorA, ColorInteger colorB, f32 uShift,
                                        bool positiveAngle);
    // The corner tile of the architecture and frame methods offered to the
    // mesh path: true when it took the tile.
    bool buildVB_Static_CornerSquareMesh(const edgeFrieze& edge, const edgeFrieze& prev, const Vec2d* uv);
    void buildCollision_InArchi_CornerSquare(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                             std::vector<collisionRun>& collisionRuns);
    // pipe
    void buildFrieze_InPipe(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    u32 getZoneId_InPipe(const Vec2d& direction) const;
    u32 getIdStartEdge_InPipe(const std::vector<edgeFrieze>& edges, f32 runNormMin) const;
    bool buildEdgeRunList_InPipe(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    bool insertNewEdge_InPipe(std::vector<edgeFrieze>& edges, u32 current, u32 previous);
    bool isEdgeRun_InPipe(const std::vector<edgeFrieze>& edges, u32 next, u32 current, u32 previous) const;
    void buildVB_InPipe_Static(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    void buildVB_Static_CornerSquareExt_InPipe(FriseIndexList& list, const edgeFrieze& edge, const edgeFrieze& prev,
                                               const Vec2d* uvQuad, ColorInteger colorUp, ColorInteger colorDown,
                                               bool flip);
    void buildCollision_InPipe(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                               std::vector<collisionRun>& collisionRuns);
    void buildCollision_InPipe_CornerSquare(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                            std::vector<collisionRun>& collisionRuns);
    // pipe patch
    void buildFrieze_InPipePatchSimple(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    u32 getZoneId_InPipePatch(const Vec2d& direction) const;
    u32 getIdStartEdge_InPipePatch(const std::vector<edgeFrieze>& edges) const;
    bool buildEdgeRunList_InPipePatch(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    void transformEdgeList_InPipePatch(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    void offsetStartBorderEdgeRun_InPipePatch(const edgeRun& run, std::vector<edgeFrieze>& edges);
    void offsetStopBorderEdgeRun_InPipePatch(const edgeRun& run, std::vector<edgeFrieze>& edges);
    void setNormOffsetRatioAndValidEdge(edgeFrieze& edge, bool atStart, bool singleEdgeRun,
                                        const edgeFrieze* next) const;
    void setPositionExtremityOnStartEdgeRun_InPipePatch(const std::vector<edgeFrieze>& edges, const edgeRun& run,
                                                        Vec2d* quad, const Vec2d& scale, f32 ratio) const;
    void setPositionExtremityOnStopEdgeRun_InPipePatch(const std::vector<edgeFrieze>& edges, const edgeRun& run,
                                                       Vec2d* quad, f32 ratio, const Vec2d& scale) const;
    void buildVB_InPipePatch_Static(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                    const UvLinear_InPipePatch* table);
    void buildCollision_InPipePatchSimple(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                          std::vector<collisionRun>& collisionRuns);
    void buildCollision_InPipePatch(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                    std::vector<collisionRun>& collisionRuns);
    void buildCollision_OnPatch(std::vector<Vec2d>& out, const std::vector<edgeFrieze>& edges, const edgeRun& run,
                                i32 mode, f32 offset, f32 otherOffset) const;
    // roundness
    static constexpr f32 step_correspondanceTexture = 0.3926991f;
    static constexpr f32 angleBreak = 0.5235988f;
    u32 getSector_InRoundness(const Vec2d& direction) const;
    i32 getTexture_InRoundness(const edgeFrieze& edge) const;
    void buildFrieze_InRoundness(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    u32 getIdStartEdge_InRoundness(const std::vector<edgeFrieze>& edges) const;
    bool buildEdgeRunList_InRoundness(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    bool isEdgeRun_InRoundness(const std::vector<edgeFrieze>& edges, u32 next, u32 current, u32 previous) const;
    void buildVB_InRoundness_Static(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    void buildRoundness_Static(FriseIndexList& list, const UvsByAngle_InRoundness* table, const Vec2d& pivot,
                               const Vec2d& first, const Vec2d& last, f32 angle, ColorInteger colorPivot,
                               ColorInteger colorRim);
    void buildCollision_InRoundness(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                    std::vector<collisionRun>& collisionRuns);
    i32 m_idTexConfig_InArchi = -1;
    i32 m_idTexConfig_InPipe = -1;
    i32 m_idTexConfig_InPipePatch = -1;
    void setQuadPos_StartExtremity(const edgeFrieze& edge, Vec2d* quad, f32 height, f32 length, bool single,
                                   f32* depths) const;
    void setQuadPos_StopExtremity(const edgeFrieze& edge, Vec2d* quad, f32 height, f32 length, bool single,
                                  f32* depths) const;
    static void setQuadColor_StartExtremity(ColorInteger* colors, ColorInteger down, ColorInteger up,
                                            ColorInteger downEnd, ColorInteger upEnd);
    static void setQuadColor_StopExtremity(ColorInteger* colors, ColorInteger down, ColorInteger up,
                                           ColorInteger downEnd, ColorInteger upEnd);
    // Four animated vertices (lower, upper, lower, upper) and two triangles;
    // the chosen upper vertices sway along the quad.
    void buildVB_Anim_Quad(FriseIndexList& list, const Vec2d* pos, const Vec2d* uv, const ColorInteger* color,
                           bool flip, bool animateFirstUpper, bool animateSecondUpper, const f32* zOffsets);
    static void copyVtxAnim(VertexPNC3T& target, const VertexPNC3T& source);
    // The last animated vertex at or before index whose amplitudes are not
    // both 0; -1 for none.
    i32 getIndexPreviousAnimVertex(i32 index) const;

    // ---- frame method (10)
    // Side of a direction: 0 right, 1 down, 2 up, 3 left.
    static u32 getZoneId_InFrame(const Vec2d& direction);
    void buildFrieze_InFrame(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    bool buildEdgeRunList_InFrame(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    u32 getIdStartEdge_InFrame(const std::vector<edgeFrieze>& edges) const;
    void buildVB_InFrame_Static(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    // First usable texture configuration of the frame build.
    i32 m_idTexConfig_InFrame = -1;

    // ---- atlas method (8)
    void buildFrieze_InAtlas(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    // The atlas entry of the texture configuration at atlasIndex (clamped to
    // the last entry); false when there is none.
    bool getUvData(const FriseBuildTexture& texture, const UVdata*& data, const UVparameters*& parameters);
    void buildFrieze_InAtlasFromRectangle(const UVdata& data, std::vector<edgeFrieze>& edges,
                                          std::vector<edgeRun>& runs);
    void buildFrieze_InAtlasFromMesh(const UVdata& data, const UVparameters* parameters, u32 textureIndex);
    void buildFrieze_InAtlasFromListOfPoints(const UVdata& data, const UVparameters* parameters, u32 textureIndex);
    f32 setRatioFixed_InAtlas(const Vec2d& uvTop, const Vec2d& uvBottom);
    void MatchEdgesWithRatioFixed(std::vector<edgeFrieze>& edges, f32 length);
    void buildVB_InAtlas(std::vector<edgeFrieze>& edges, const edgeRun& run, Vec2d uvTop, Vec2d uvBottom);
    f32 getAnimAngle_InAtlas() const;
    static Vec2d getCenterUvsFromAABB(const Vec2d* points, u32 count);
    static Vec2d getCenterUvsFromBarycentre(const Vec2d* points, u32 count);
    // One vertex per point (positions placed from the UVs) and the given
    // triangles; point i takes parameter (firstParam + i) mod count.
    void emitAtlasShape(const std::vector<Vec2d>& uvs, const std::vector<Vec2d>& positions,
                        const UVparameters* parameters, u32 firstParam, const std::vector<u16>& indices,
                        u32 textureIndex);
    // Atlas entry and first point actually drawn (the frieze keeps them),
    // and the depth range the atlas parameters gave the vertices.
    u32 m_atlasIndex = 0;
    u32 m_atlasSubIndex = 0;
    // The frieze's start U offset as the build leaves it (reduced by the
    // methods that start their bands on a whole texture part).
    f32 m_uvXStart = 0.0f;
    f32 m_zMin = 0.0f;
    f32 m_zMax = 0.0f;

    // ---- water methods (4 and 7)
    void buildFrieze_InFluid(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    void buildFrieze_InString(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    bool buildEdgeRunList_InFluid(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    // First edge neither snapped nor a visual hole; -1 for none.
    u32 getIdStartEdge_InFluid(const std::vector<edgeFrieze>& edges) const;
    bool isEdgeLastValid_InFluid(const std::vector<edgeFrieze>& edges, u32 index) const;
    void buildEdgeFluidList(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs);
    void setEdgeFluidVertexColors(const FriseBuildTexture& texture, std::vector<FriseFluidEdge>& fluids) const;
    void buildVisualPolypointInFluid(const std::vector<edgeFrieze>& edges);
    void buildCollision_InFluid(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                std::vector<collisionRun>& collisionRuns);
    void buildCollision_InString(std::vector<edgeFrieze>& edges, std::vector<edgeRun>& runs,
                                 std::vector<collisionRun>& collisionRuns);
    void buildCollision_EdgeFluidList(u32 side);
    // Mode bit 0: length and subdivisions; bit 1: the surface line; bit 2:
    // the collision lines (two, the second reversed, for the string).
    void updateFluidEdgeData(FriseFluidEdge& edge, u32 mode) const;
    // The points of the surface line (mode bit 1) or of collision line side
    // (bit 2, with its end point).
    static void fillFluidPolyline(const FriseFluidEdge& edge, std::vector<Vec2d>& points, u32 mode, u32 side);
    // The water edges; the water data exists once the build reached them.
    std::vector<FriseFluidEdge> m_fluidEdges;
    bool m_hasFluidData = false;
    // The visual outline along the water surface (swimming regions).
    std::vector<Vec2d> m_fluidVisualPoints;
    // ---- meshes along edges (FriseMeshElement.cpp)
    // With mesh entries in the configuration, quads and edge-run strips go
    // to the mesh path instead of being emitted: each quad, or each slot of
    // a run, takes a mesh element of the entry whose UV rectangle holds its
    // UV centre, fitted between its corners. animated: into the animated
    // buffers, with the vertex-animation block.
    // Most slots one run is cut into.
    static constexpr u32 MaxMeshSlots = 65536;
    // element: the mesh element to place (clamped to the entry's last), -1
    // to choose one.
    bool buildVB_Static_QuadMeshAlone(const Vec2d* pos, const Vec2d* uv, i32 element = -1, bool animated = false);
    bool buildVB_Static_EdgeRunMesh(const std::vector<edgeFrieze>& edges, const edgeRun& run, const Vec2d& uvUp,
                                    const Vec2d& uvDown, f32 uvDirection, bool animated = false);
    // One quad of a placement that may go on (family and part of the family
    // being placed, slots left for it).
    bool buildVB_Static_QuadMesh(const Vec2d* pos, const Vec2d* uv, u32& family, i32& part, u32& remaining,
                                 bool animated = false, i32 element = -1);
    // The first mesh entry whose UV rectangle holds the point (else the one
    // passed in); the instance list holds the loaded mesh of each of its
    // elements. Whether any instance was found.
    bool getUVMeshes(const Vec2d& uv, const FriseBuildMeshData*& data, std::vector<Mesh3dInfo>& instances) const;
    // The element for the next slot (-1 for none): the frieze's forced
    // choice for the slot, else the next part of the family being placed,
    // else a random pick among the largest families fitting in 'remaining'
    // slots (from its part 0), else among the elements of no family.
    i32 getMeshIndex(const FriseBuildMeshData& data, u32& family, i32& part, u32 remaining);
    struct MeshFamily
    {
        u32 m_id = 0;
        u32 m_count = 0;
    };
    // Largest families first; equal sizes keep their order.
    static void familySort(std::vector<MeshFamily>& families);
    // Appends the mesh's triangles to the index list of the element's
    // texture configuration and as many opaque white vertices; the first of
    // them in firstVertex. False, with nothing added, when the buffer has no
    // room or the mesh names a vertex it lacks.
    bool InitMeshData(const FriseBuildMeshElement& element, const Mesh3D& mesh, bool animated, u32& firstVertex);
    // Places the vertices from firstVertex: each mesh vertex, normalised to
    // the mesh's 2D box, between the quad's corners (x restricted to the
    // share start..stop of a partial slot), keeping its depth and UV.
    void fillMeshVertex(const Mesh3D& mesh, u32 firstVertex, const Vec2d* pos, f32 start, f32 stop, bool animated);
    // The next value of the build's generator.
    u32 nextMeshRandom();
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
