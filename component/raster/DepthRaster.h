#pragma once
// Filled surfaces by a depth buffer: the cells of a grid of nodes, already placed on the screen
// in device pixels, are drawn as two triangles each, every pixel whose centre a triangle covers
// taking the nearest surface there. Plain C++ with no toolkit in it: the loops here run once for
// every pixel of a picture.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace surflix::raster {

// A node of the surface on the screen: its position in device pixels (x rightwards, y
// downwards, pixel (X, Y) covering X to X + 1 and Y to Y + 1), its depth (larger is nearer the
// viewer, in units of about a device pixel), its height (for colours by height) and the normal of
// its upper side in screen terms (x rightwards, y upwards, z towards the viewer). A node
// without a height has no triangles.
struct ScreenNode {
    float x = 0, y = 0, depth = 0;
    float height = 0;
    float nx = 0, ny = 0, nz = 1;
    bool valid = false;
    int fixedX = 0, fixedY = 0; // the position in 1/256 device pixels, taken once for its triangles
};

// Storage whose elements its owner writes: a grid's nodes are each placed once, by the workers,
// where a vector's own initialisation would first write them all on one thread.
template <class T>
struct UnwrittenAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnwrittenAllocator<U>;
    };
    UnwrittenAllocator() = default;
    template <class U>
    UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U*) noexcept
    {
    }
    template <class U, class... Arguments>
    void construct(U* at, Arguments&&... arguments)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
    }
};

// The nodes of a surface, row after row; column c of row r is nodes[r * columns + c]. Cell
// (c, r) is split along its diagonal from node (c, r) to node (c + 1, r + 1).
struct NodeGrid {
    int columns = 0, rows = 0;
    std::vector<ScreenNode, UnwrittenAllocator<ScreenNode>> nodes; // each written by whoever fills the grid
    // For each cell (row after row) the side its triangle from (c, r) through (c + 1, r) to
    // (c + 1, r + 1), then its triangle through (c, r + 1), shows: upperSide, underSide or none.
    std::vector<std::int8_t> sides;
    static constexpr std::int8_t none = 0, upperSide = 1, underSide = -1;

    std::int8_t sideOf(int column, int row, int triangle) const
    {
        if (column < 0 || row < 0 || column + 1 >= columns || row + 1 >= rows)
            return none;
        return sides[(static_cast<std::size_t>(row) * (columns - 1) + column) * 2 + triangle];
    }

    const ScreenNode& at(int column, int row) const
    {
        return nodes[static_cast<std::size_t>(row) * columns + column];
    }
};

// How a pixel of the surface is coloured. Colours are 0xFFRRGGBB.
struct Shading {
    std::uint32_t top = 0xFF000000, under = 0xFF000000; // the sides' colours
    // 256 colours from the low end of the height range to the high end, or none: then the
    // sides' colours. A height's colour is the bin (height - low) * scale, clamped to the table.
    const std::uint32_t* heightTable = nullptr;
    double low = 0, scale = 0;
    // Lit: a light over the viewer's upper-left shoulder changes each colour's lightness.
    bool lit = true;
};

// The mesh lines drawn over the fill: the grid's rows every `rowStep`-th row (the last too)
// and its columns likewise, each segment between two nodes with heights, in the colours of
// the side each segment's nodes show, darkened, and seen where no surface lies nearer than a
// small offset.
struct MeshLines {
    int rowStep = 0, columnStep = 0; // 0: no lines of that family
};

// The depth of every device pixel of a picture: 4 bytes a pixel. Nothing drawn yet is farther
// than everything. Throws std::bad_alloc when it cannot be had.
class DepthBuffer {
public:
    DepthBuffer(int width, int height);
    // Left unwritten until Clear has been called for all its rows, by threads in bands.
    struct Unwritten {};
    DepthBuffer(int width, int height, Unwritten);
    void Clear(int firstRow, int endRow);

    int width() const { return width_; }
    int height() const { return height_; }
    float* row(int y) { return depths_.data() + static_cast<std::size_t>(y) * width_; }
    float at(int x, int y) const { return depths_[static_cast<std::size_t>(y) * width_ + x]; }
    // Where nothing has been drawn.
    static constexpr float farthest = -3.0e38f;

private:
    int width_, height_;
    std::vector<float, UnwrittenAllocator<float>> depths_;
};

// The pixels that the fill writes: 32 bits each, 0xAARRGGBB with the colour premultiplied by
// its alpha (an opaque picture's pixels are the same read either way). As large as the depth
// buffer.
struct PixelTarget {
    std::uint32_t* pixels;
    std::ptrdiff_t stride; // pixels from one row to the next
};

// Whether the nodes take normals: an unlit fill has no use for them.
enum class Normals { taken, none };

// Readies each node of rows `firstRow` to before `endRow` for its triangles, and sets its normal
// from the positions of its neighbours along the grid's rows and columns, once every node is
// placed.
void PrepareNodes(NodeGrid& grid, int firstRow, int endRow, Normals normals = Normals::taken);
// Finds the side that each triangle of the cells of those rows shows, once their nodes are
// prepared, into `sides` sized for every cell.
void FindSides(NodeGrid& grid, int firstRow, int endRow);

// Whether the fill smooths its silhouettes over the background: a fill that is never shown has
// no use for it.
enum class Silhouettes { smoothed, sharp };

// The drawing of a prepared grid in bands of `rowsPerBand` rows: each band fills the triangles
// that reach its rows, smooths the silhouettes' edges over the background, then draws the mesh
// lines over the fill, smoothed too. The triangles and edges are sorted into the bands in
// chunks of the grid's rows first, Sort(chunk) for each chunk; chunks apart can be sorted, and
// bands apart drawn, at once on different threads.
class BandedSurface {
public:
    // Sorts the grid's lines into the bands they reach; `grid` must outlive it.
    BandedSurface(const NodeGrid& grid, const MeshLines& lines, Silhouettes silhouettes, int rowsPerBand, int bands,
                  int rowsPerChunk);

    int chunks() const { return static_cast<int>(chunks_.size()); }
    void Sort(int chunk);
    void Fill(int band, const Shading& shading, DepthBuffer& depths, PixelTarget target) const;

private:
    struct SilhouetteEdge {
        int p, q, inside; // node indices: the edge's ends and the third corner of its triangle
        bool upper;       // the side the triangle shows
    };
    struct Segment {
        int a, b;
    };
    // The cells of some rows of the grid, and the silhouette edges found along them; each
    // band's items are those from starts[band] to before starts[band + 1].
    struct Chunk {
        int firstRow, endRow;
        std::vector<SilhouetteEdge> edges;
        std::vector<int> cellStarts, cells, edgeStarts, edgeItems;
    };

    const NodeGrid& grid_;
    int rowsPerBand_, bands_;
    Silhouettes silhouettes_;
    std::vector<Chunk> chunks_;
    std::vector<Segment> segments_;
    std::vector<int> segmentStarts_, segmentItems_;
};

// The colour of a pixel of the surface: the side's colour (or the height's) lit through the
// pixel's normal (upper side's; `upper` says which side is seen).
std::uint32_t ShadePixel(const Shading& shading, bool upper, float height, float nx, float ny, float nz);

} // namespace surflix::raster
