#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/graphics/Texture.h"
#include "kit/QxTuple.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// Turns a picture of strokes, or of coloured regions, into polylines, a graph of nodes and coloured areas.
///
/// The raster half measures each pixel's distance to the region's border, splits the picture into regions of one
/// quantised colour, and picks cells: the centre lines of strokes (maxima of the distance), or the outlines of
/// areas (distance 1). The path half chains the cells greedily into polylines within their colour region, repairs
/// crossings, drops and simplifies polylines, and joins loose ends to nearby polylines.
///
/// Pixel (x, y) is element x + y * w of every per-pixel array. Sizes, array lengths and starting places are
/// checked: a bad one raises an `ArgumentError`.
namespace QxImageVectorization {

/// Whether the pixel at (x, y) of this colour belongs to what is traced.
using PathPredicate = std::function<bool(int x, int y, Engine::Color color)>;

/// No defaults: whoever runs the pipeline sets every field.
struct RasterConfig {
    int CellSize = 0;
    float ExpandCells = 0;
    /// A polyline stops growing in a direction once it holds this many points.
    int MaxLinePoints = 0;
    float SimplifyEpsion = 0;
    /// An end point closer than this to another polyline is joined to it.
    float ConnectionDistance = 0;
    /// Outlines of regions when true, centre lines of strokes when false.
    bool IsArea = false;
    /// Half the side of the window in which a centre-line cell must be a maximum of the border distance.
    int CenterMaxCellOverSize = 0;
    bool FixCrossings = false;
    /// Shorter polylines are dropped.
    int MinLinePoints = 0;
    /// A cell is taken only while fewer cells are taken in its 3 x 3 neighbourhood.
    int MaxNeighbours = 0;
    /// Half the side, in cells, of the window in which chaining looks for the next cell.
    int ExpandScanDelta = 0;
    int SimplifyRuns = 0;
    /// Multiplies red, green and blue by alpha before quantising.
    bool FloodFillAlphaCancelsColor = false;
    /// Steps per colour channel.
    int FloodFillColorResolution = 0;
};

struct CellData {
    int X = 0;
    int Y = 0;
    int Index = 0;
    Engine::Vec2 Pos{0};
    Engine::Color Color;
    Engine::Vec2 Normal{0};

    /// "[CellData X=1 Y=2 Idx=9 Pos=(1.0, 2.0)]"
    std::string ToString() const;
};

/// Point `PointIndexA` (the first or the last) of polyline `LineIndexA`, joined to point `PointIndexB` of
/// polyline `LineIndexB`.
struct Connection {
    int LineIndexA = 0;
    int LineIndexB = 0;
    int PointIndexA = 0;
    int PointIndexB = 0;

    /// "[Connection LIA=0 LIB1 PIA=2 PIB3]"
    std::string ToString() const;
    bool operator==(const Connection&) const = default;
};

struct Node {
    /// From 1, unique within one graph.
    int Id = 0;
    Engine::Vec3 Position{0};
    /// The ids of the neighbours. A node's id is its place in the graph's list plus 1.
    std::vector<int> Connected;
    Engine::Vec2 OldPosition2D{0};

    /// The id of the first neighbour that is not `notThisOne`, or none.
    std::optional<int> GetOtherConnected(int notThisOne) const;
    /// "[Node Id=1 Pos=(0.0, 0.0, 0.0) Conns=2 | 3 | ]"
    std::string ToString() const;
};

struct Area {
    Engine::Color Color;
    Engine::Vec3 Center{0};
    std::vector<Engine::Vec3> Points;
    Engine::Vec2 CenterOld{0};
    std::vector<Engine::Vec2> PointsOld;
};

using Polyline = std::vector<Engine::Vec2>;
/// (polylines, connections, the colour of each polyline's first cell).
using Paths = QxTuple<std::vector<Polyline>, std::vector<Connection>, std::vector<Engine::Color>>;
/// Called with the border distances and the selected cells.
using DebugCallback = std::function<void(const std::vector<int>&, const std::vector<std::optional<Engine::Color>>&)>;

/// City-block steps from each pixel of the region to the nearest pixel outside it, the image's edge counting as
/// outside; 0 outside the region.
std::vector<int> CalculateBorderDistance(int w, int h, const std::function<bool(int x, int y)>& IsInRegionFun);

/// -1, -2, ... for the distinct quantised colours in order of first appearance.
std::vector<int> ColorIndexPixels(std::span<const Engine::Color> pixels, int w, int h, int colorResolution,
                                  bool alphaCancelsColor);

/// 1, 2, ... for the 4-connected regions of one quantised colour, numbered in column-major order.
std::vector<int> CalculateFloodFillRegions(std::span<const Engine::Color> pixels, int w, int h, int colorResolution,
                                           bool alphaCancelsColor);

/// Replaces `targetId` by `replaceId` over the 4-connected patch that holds (x, y). Nothing happens when the pixel
/// does not hold `targetId`, or when the two ids are equal.
void CalculateFloodFillRegionsExpand(std::vector<int>& buffer, int width, int height, int x, int y, int targetId,
                                     int replaceId);

/// Euclidean over the channels, alpha too unless `ignoreAlpha`.
float ColorDist(Engine::Color a, Engine::Color b, bool ignoreAlpha);
/// Closer than `epsilon`.
bool ColorEq(Engine::Color a, Engine::Color b, bool ignoreAlpha, float epsilon);

/// Paints `col` over every pixel whose box of `scanBoxExtend` holds at most `closeThreshold` pixels of other
/// colours, itself included, `runs` times over: specks and small holes close up. In place, so that later pixels
/// see earlier repaints.
void RemoveHoles(std::vector<Engine::Color>& pixels, int w, int h, Engine::Color col, int scanBoxExtend,
                 int closeThreshold, int runs, bool ignoreAlpha);

Paths BuildPaths(const Engine::Texture& tex, const RasterConfig& config, const DebugCallback& callbackDebugData,
                 const PathPredicate& funIsPathPixel);
Paths BuildPaths(std::span<const Engine::Color> pixels, int w, int h, const RasterConfig& config,
                 const DebugCallback& callbackDebugData, const PathPredicate& funIsPathPixel);

/// One node a polyline point, placed at `axisX` * x + `axisY` * y, linked to its neighbours along the polyline and
/// through the connections. Raises a `std::out_of_range` for a connection that names no point.
std::vector<Node> CreateNodes(const std::vector<Polyline>& lines, const std::vector<Connection>& connections,
                              Engine::Vec3 axisX, Engine::Vec3 axisY);

/// An area for every polyline of three points or more, its centre the mean of all points but the last.
std::vector<Area> CreateAreas(const std::vector<Polyline>& lines, const std::vector<Connection>& connections,
                              const std::vector<Engine::Color>& colors, Engine::Vec3 axisX, Engine::Vec3 axisY);

/// The index of the point nearest to `p`, leaning towards `preferredDir`; 0 for no points.
int FindNearest(const Polyline& l, Engine::Vec2 p, Engine::Vec2 preferredDir,
                const std::function<float(Engine::Vec2, Engine::Vec2)>& additionalDistanceFun = nullptr);

/// (polyline, point) of the point nearest to `p` on the other polylines; (0, 0) when there are none.
QxTuple<int, int> FindLineInDist(const std::vector<Polyline>& lines, int ignoreThisLineIndex, Engine::Vec2 p);

/// How many points tie for nearest to `p`, by their distance plus `additionalDistanceFun`; 0 for no points. The points
/// are weighed in the order of their lead along `preferredDir`, the furthest ahead first.
int CountNearest(const Polyline& l, Engine::Vec2 p, Engine::Vec2 preferredDir,
                 const std::function<float(Engine::Vec2, Engine::Vec2)>& additionalDistanceFun = nullptr);

/// The direction from `center` to `other`, by the polyline points they were made from, in radians.
float NodeAngle(const Node& center, const Node& other);

/// Whether the segment from `a0` to `a1` crosses one of the segments of `l` that start at points `lBegin` up to
/// before `lEnd`. Raises a `std::out_of_range` for a negative `lBegin`.
bool IsSegmentIntersectingLine(Engine::Vec2 a0, Engine::Vec2 a1, int lBegin, int lEnd, const Polyline& l);

namespace Detail {

/// Reverses crossings out of the polyline; the closing segment takes part only for an area's outline.
void RemoveCrossings(Polyline& line, bool isClosed);
/// Whether the segments cross at a point that is not an end they share.
bool SegmentsCross(Engine::Vec2 a0, Engine::Vec2 a1, Engine::Vec2 b0, Engine::Vec2 b1);

} // namespace Detail
} // namespace QxImageVectorization
