#pragma once

#include "engine/display/frieze/FriseBuilder.h"

// Runs the visual and collision steps of a zone, sector, frame or extremity
// build method directly, as the method leaves them (without the pipeline's
// later steps).

namespace ZOR::test
{
inline void buildZoneMethod(FriseBuilder& builder)
{
    builder.initDatas(false);
    builder.checkDataConsistency();
    std::vector<edgeFrieze>& edges = builder.m_edges;
    std::vector<edgeRun>& runs = builder.m_edgeRuns;
    std::vector<collisionRun>& collisionRuns = builder.m_collisionRuns;
    switch (builder.m_settings.m_buildMethod)
    {
    case 0:
        builder.buildFrieze_InRoundness(edges, runs);
        builder.buildCollision_InRoundness(edges, runs, collisionRuns);
        break;
    case 3:
        builder.buildFrieze_InArchi(edges, runs);
        builder.buildCollision_InArchi(edges, runs, collisionRuns);
        break;
    case 11:
        builder.buildFrieze_InArchiSimple(edges, runs);
        builder.buildCollision_InArchi(edges, runs, collisionRuns);
        break;
    case 5:
        builder.buildFrieze_InPipe(edges, runs);
        builder.buildCollision_InPipe(edges, runs, collisionRuns);
        break;
    case 12:
        builder.buildFrieze_InPipePatchSimple(edges, runs);
        builder.buildCollision_InPipePatchSimple(edges, runs, collisionRuns);
        break;
    case 2:
    case 13:
        builder.buildFrieze_InExtremity(edges, runs, builder.m_settings.m_buildMethod == 2 ? 0.5f : 0.25f);
        builder.buildCollision_InExtremity(edges, runs, collisionRuns);
        break;
    case 6:
        builder.buildFrieze_InExtremitySimple(edges, runs);
        builder.buildCollision_InExtremity(edges, runs, collisionRuns);
        break;
    case 10:
        // A frame keeps no collision.
        builder.buildFrieze_InFrame(edges, runs);
        break;
    default:
        break;
    }
}
} // namespace ZOR::test
