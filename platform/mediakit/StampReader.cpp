#include "StampReader.h"
#include "StampBits.h"

#include <algorithm>
#include <cmath>

namespace MediaKit {

namespace {

using namespace FrameStamp;

constexpr int kThreshold = 128;
constexpr int kMinContrast = 60;
constexpr double kCellMargin = 0.2;   // a cell's level must clear the middle by this share of the contrast
constexpr double kMinCell = 2.0;      // px: a stamp shown at 160 px has cells of 3.6
constexpr double kMaxRowCells = 4.0;  // a row's height in cells, at most: a 16:9 picture stretched 5 times upright
constexpr double kBoundarySlack = 0.2; // an edge lies this share of a cell (and 0.6 px) from its boundary, at most

struct Edge
{
    double dPos;     // sub-pixel position of the threshold crossing
    bool bToWhite;
};

class CGrayImage
{
public:
    explicit CGrayImage(const QImage& image) : m_image(image.convertToFormat(QImage::Format_Grayscale8)) {}

    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    int At(int x, int y) const { return m_image.constScanLine(y)[x]; }
    const uchar* Row(int y) const { return m_image.constScanLine(y); }

    // Mean level of the box around (x, y), clipped to the image.
    double Mean(double x, double y, int iRadiusX, int iRadiusY) const
    {
        const int cx = static_cast<int>(std::floor(x));
        const int cy = static_cast<int>(std::floor(y));
        int iSum = 0;
        int iCount = 0;
        for (int yy = std::max(0, cy - iRadiusY); yy <= std::min(Height() - 1, cy + iRadiusY); ++yy)
            for (int xx = std::max(0, cx - iRadiusX); xx <= std::min(Width() - 1, cx + iRadiusX); ++xx) {
                iSum += At(xx, yy);
                ++iCount;
            }
        return iCount ? double(iSum) / iCount : -1.0;
    }

    // Walks from (x, y) in direction iStep (+1 down, -1 up) while the colour stays
    // as at the start; the sub-pixel edge where it changes, or the image border, or
    // where the walk gives up after iMaxSteps.
    double VerticalEdge(int x, int y, int iStep, int iMaxSteps) const
    {
        const bool bWhite = At(x, y) >= kThreshold;
        int yy = y;
        for (int iSteps = 0;; ++iSteps) {
            const int next = yy + iStep;
            if (next < 0)
                return 0.0;
            if (next >= Height())
                return Height();
            if (iSteps == iMaxSteps)
                return next;
            if ((At(x, next) >= kThreshold) != bWhite) {
                const int a = At(x, yy);
                const int b = At(x, next);
                const double f = (kThreshold - a) / double(b - a);
                return yy + 0.5 + iStep * f;
            }
            yy = next;
        }
    }

private:
    QImage m_image;
};

std::vector<Edge> RowEdges(const uchar* pRow, int iWidth)
{
    std::vector<Edge> edges;
    bool bWhite = pRow[0] >= kThreshold;
    for (int x = 1; x < iWidth; ++x) {
        const bool b = pRow[x] >= kThreshold;
        if (b == bWhite)
            continue;
        const double f = (kThreshold - pRow[x - 1]) / double(pRow[x] - pRow[x - 1]);
        edges.push_back({x - 0.5 + f, b});
        bWhite = b;
    }
    return edges;
}

bool SimilarSpan(double dSpan, double dCell)
{
    return std::abs(dSpan - dCell) <= 0.3 * dCell + 0.8;
}

// The cells' left edge and width, fitted by least squares to edges that lie on
// known cell boundaries. Small tiles quantise every cell to whole pixels, so two
// cells tell the width only to about half a pixel; the whole row tells it well.
struct Grid
{
    double dX0 = 0.0;
    double dCell = 0.0;
};

class CGridFit
{
public:
    void Add(int iBoundary, double dPos)
    {
        const double n = iBoundary;
        m_n += 1.0;
        m_sn += n;
        m_snn += n * n;
        m_sp += dPos;
        m_snp += n * dPos;
    }
    bool Solve(Grid& grid) const
    {
        const double d = m_n * m_snn - m_sn * m_sn;
        if (m_n < 2 || std::abs(d) < 1e-9)
            return false;
        grid.dCell = (m_n * m_snp - m_sn * m_sp) / d;
        grid.dX0 = (m_sp - grid.dCell * m_sn) / m_n;
        return grid.dCell > 0;
    }

private:
    double m_n = 0, m_sn = 0, m_snn = 0, m_sp = 0, m_snp = 0;
};

// Whether every edge in [iFrom, iTo) lies on a cell boundary of `grid`, as in a
// stamp; a pattern of cells of another size drifts off it within a few cells.
bool EdgesOnGrid(const std::vector<Edge>& edges, int iFrom, int iTo, const Grid& grid)
{
    const double dSlack = kBoundarySlack * grid.dCell + 0.6;
    for (int i = iFrom; i < iTo; ++i) {
        const double dBoundary = grid.dX0 + grid.dCell * std::round((edges[i].dPos - grid.dX0) / grid.dCell);
        if (std::abs(edges[i].dPos - dBoundary) > dSlack)
            return false;
    }
    return true;
}

// The grid of the stamp on scanline edges [iFirst, iLast]: the three start sync
// edges (boundaries 1..3), the three end sync edges (boundaries 41..43) and every
// edge between them that falls close to a boundary.
bool FitGrid(const std::vector<Edge>& edges, int iFirst, int iLast, const CGrayImage& gray, int y, Grid& result)
{
    CGridFit fit;
    for (int i = 0; i < 3; ++i) {
        fit.Add(1 + i, edges[iFirst + i].dPos);
        fit.Add(kCellsPerRow - 3 + i, edges[iLast - 2 + i].dPos);
    }
    Grid grid;
    if (!fit.Solve(grid))
        return false;
    // Most candidates on busy pictures fail here, before the finer fit.
    for (int iCell = 0; iCell < kCellsPerRow; ++iCell) {
        if (iCell == kSyncCells)
            iCell = kCellsPerRow - kSyncCells;
        const int x = static_cast<int>(std::floor(grid.dX0 + grid.dCell * (iCell + 0.5)));
        if (x < 0 || x >= gray.Width() || (gray.At(x, y) >= kThreshold) != details::IsSyncCellWhite(0, iCell))
            return false;
    }
    CGridFit all = fit;
    for (int i = iFirst + 3; i < iLast - 2; ++i) {
        const double dCells = (edges[i].dPos - grid.dX0) / grid.dCell;
        const double dBoundary = std::round(dCells);
        if (std::abs(dCells - dBoundary) < 0.3)
            all.Add(static_cast<int>(dBoundary), edges[i].dPos);
    }
    if (!all.Solve(result))
        result = grid;
    return EdgesOnGrid(edges, iFirst, iLast + 1, result);
}

// Decodes the stamp whose cells lie on `grid`, found on scanline y inside its first row.
bool DecodeAt(const CGrayImage& gray, const Grid& grid, int y, CStampReader::ViewRow viewRow, StampInfo& info)
{
    const double x0 = grid.dX0;
    const double dCell = grid.dCell;
    // The edge between the two rows, and each row's height, from the sync columns:
    // content above or below the band can only lengthen a run, so the shortest counts.
    std::vector<double> mids;
    double dTop = 1e9;
    double dBottom = 1e9;
    // A row is under a cell high in a 16:9 picture shown at 16:9, more when stretched
    // upright; the walks through the scene stop at kMaxRowCells.
    const int iMaxRow = static_cast<int>(kMaxRowCells * dCell) + 4;
    for (int iCell = 0; iCell < kCellsPerRow; ++iCell) {
        if (iCell == kSyncCells)
            iCell = kCellsPerRow - kSyncCells;
        const int x = static_cast<int>(std::floor(x0 + dCell * (iCell + 0.5)));
        if (x < 0 || x >= gray.Width())
            return false;
        if ((gray.At(x, y) >= kThreshold) != details::IsSyncCellWhite(0, iCell))
            return false;
        const double dMid = gray.VerticalEdge(x, y, +1, iMaxRow);
        const int yBelow = static_cast<int>(std::floor(dMid + 0.5));
        if (yBelow >= gray.Height() || dMid - y >= iMaxRow)
            return false;
        mids.push_back(dMid);
        dTop = std::min(dTop, dMid - gray.VerticalEdge(x, y, -1, iMaxRow));
        dBottom = std::min(dBottom, gray.VerticalEdge(x, yBelow, +1, iMaxRow) - dMid);
    }
    std::sort(mids.begin(), mids.end());
    const double dMid = mids[mids.size() / 2];
    if (mids.back() - mids.front() > 2.0 + 0.1 * dCell)
        return false;
    if (dTop < 1.5 || dBottom < 1.5 || std::abs(dTop - dBottom) > 0.3 * std::max(dTop, dBottom) + 1.5)
        return false;
    const double dRow = (dTop + dBottom) / 2.0;
    const double y0 = dMid - dTop;
    // The second row's edges lie on the same grid, between the middles of its end cells.
    const int yRow1 = std::min(gray.Height() - 1, static_cast<int>(std::floor(y0 + 1.5 * dRow)));
    const int xFrom = std::max(0, static_cast<int>(std::ceil(x0 + 0.5 * dCell)));
    const int xTo = std::min(gray.Width(), static_cast<int>(std::floor(x0 + (kCellsPerRow - 0.5) * dCell)));
    if (xTo - xFrom < 2)
        return false;
    std::vector<Edge> row1 = RowEdges(gray.Row(yRow1) + xFrom, xTo - xFrom);
    for (Edge& edge : row1)
        edge.dPos += xFrom;
    if (!EdgesOnGrid(row1, 0, static_cast<int>(row1.size()), grid))
        return false;

    const int iRadiusX = std::max(0, static_cast<int>(dCell * 0.2));
    const int iRadiusY = std::max(0, static_cast<int>(dRow * 0.2));
    double levels[kRows][kCellsPerRow];
    double dWhite = 0.0;
    double dBlack = 0.0;
    for (int iRow = 0; iRow < kRows; ++iRow) {
        const double yc = y0 + dRow * (iRow + 0.5);
        for (int iCell = 0; iCell < kCellsPerRow; ++iCell) {
            levels[iRow][iCell] = gray.Mean(x0 + dCell * (iCell + 0.5), yc, iRadiusX, iRadiusY);
            if (levels[iRow][iCell] < 0)
                return false;
            if (iCell < kSyncCells || iCell >= kCellsPerRow - kSyncCells)
                (details::IsSyncCellWhite(iRow, iCell) ? dWhite : dBlack) += levels[iRow][iCell];
        }
    }
    constexpr int kSyncPerColour = kRows * kSyncCells;  // half of all sync cells
    dWhite /= kSyncPerColour;
    dBlack /= kSyncPerColour;
    const double dContrast = dWhite - dBlack;
    if (dContrast < kMinContrast)
        return false;
    const double dMiddle = (dWhite + dBlack) / 2.0;
    std::vector<bool> bits;
    for (int iRow = 0; iRow < kRows; ++iRow)
        for (int iCell = 0; iCell < kCellsPerRow; ++iCell) {
            const double v = levels[iRow][iCell];
            if (std::abs(v - dMiddle) < kCellMargin * dContrast)
                return false;
            const bool bWhite = v > dMiddle;
            if (iCell < kSyncCells || iCell >= kCellsPerRow - kSyncCells) {
                if (bWhite != details::IsSyncCellWhite(iRow, iCell))
                    return false;
            } else {
                bits.push_back(bWhite);
            }
        }
    if (!details::Decode(bits, info.iCameraID, info.i64Ms))
        return false;
    if (viewRow == CStampReader::ViewRow::Read) {
        // The view row has no sync cells: it is read on the grid and levels of the rows above.
        const double yc = y0 + dRow * (kRows + 0.5);
        std::vector<bool> cells;
        for (int iCell = 0; iCell < kCellsPerRow && yc < gray.Height(); ++iCell) {
            const double v = gray.Mean(x0 + dCell * (iCell + 0.5), yc, iRadiusX, iRadiusY);
            if (v < 0 || std::abs(v - dMiddle) < kCellMargin * dContrast)
                break;
            cells.push_back(v > dMiddle);
        }
        info.bHasView = details::DecodeView(bits, cells, info.view);
    }
    info.rect = QRect(static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                      static_cast<int>(std::lround(dCell * kCellsPerRow)),
                      static_cast<int>(std::lround(dRow * kRowFraction)));
    return true;
}

} // namespace

std::vector<StampInfo> CStampReader::Read(const QImage& image, ViewRow viewRow)
{
    std::vector<StampInfo> found;
    if (image.isNull() || image.width() < kCellsPerRow || image.height() < kRows * 2)
        return found;
    const CGrayImage gray(image);
    // The band each found stamp covers; later scanlines skip it.
    std::vector<QRect> bands;
    auto inBand = [&bands](double x, int y) {
        return std::any_of(bands.begin(), bands.end(), [x, y](const QRect& r) {
            return y >= r.top() && y <= r.bottom() && x >= r.left() - 2 && x <= r.right() + 2;
        });
    };
    constexpr int kAnchorCells = kCellsPerRow - 4;  // from the start sync's second edge to the end sync's second
    for (int y = 0; y < gray.Height(); ++y) {
        const std::vector<Edge> edges = RowEdges(gray.Row(y), gray.Width());
        const int n = static_cast<int>(edges.size());
        for (int k = 0; k + 2 < n; ++k) {
            // Start sync of row 0: white | black | white | black: edges at 1, 2 and 3 cells.
            if (edges[k].bToWhite || !edges[k + 1].bToWhite || edges[k + 2].bToWhite)
                continue;
            const double a = edges[k + 1].dPos - edges[k].dPos;
            const double b = edges[k + 2].dPos - edges[k + 1].dPos;
            if (a < kMinCell || b < kMinCell || std::abs(a - b) > 0.3 * std::max(a, b) + 1.2)
                continue;
            const double dCell0 = (a + b) / 2.0;
            if (k > 0 && edges[k].dPos - edges[k - 1].dPos < 0.5 * dCell0)
                continue;
            if (inBand(edges[k].dPos, y))
                continue;
            // End sync: black | white | black | white: edges at 41, 42 and 43 cells. Two
            // cells of a small tile give the width to about half a pixel: a wide window,
            // each candidate checked by its decode.
            const double dExpected = edges[k + 1].dPos + kAnchorCells * dCell0;
            const double dWindow = kAnchorCells * (0.6 + 0.06 * dCell0) + 1.0;
            const auto first = std::lower_bound(edges.begin() + k + 3, edges.end(), dExpected - dWindow,
                                                [](const Edge& e, double dPos) { return e.dPos < dPos; });
            for (int m = std::max(k + 4, static_cast<int>(first - edges.begin())); m + 1 < n; ++m) {
                if (edges[m].dPos > dExpected + dWindow)
                    break;
                if (edges[m].bToWhite)
                    continue;
                if (!edges[m - 1].bToWhite || !edges[m + 1].bToWhite)
                    continue;
                const double dCell = (edges[m].dPos - edges[k + 1].dPos) / kAnchorCells;
                if (!SimilarSpan(edges[m].dPos - edges[m - 1].dPos, dCell)
                    || !SimilarSpan(edges[m + 1].dPos - edges[m].dPos, dCell))
                    continue;
                StampInfo info;
                Grid grid;
                if (FitGrid(edges, k, m + 1, gray, y, grid) && DecodeAt(gray, grid, y, viewRow, info)) {
                    found.push_back(info);
                    bands.push_back(QRect(info.rect.x(), info.rect.y(), info.rect.width(),
                                          BandHeight(info.rect.height(), info.bHasView) + 2));
                    break;
                }
            }
        }
    }
    return found;
}

} // namespace MediaKit
