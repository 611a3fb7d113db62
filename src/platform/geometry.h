/*
 * Plain value types that work in constant expressions; their operations return new values and
 * leave the operands unchanged. A rectangle stores four edges and derives its size, emptiness and
 * containment from them. No constructor orders the edges, so code that needs left below right must
 * call Normalized first.
 */
#pragma once
// Points, sizes and rectangles as the drawing and window code uses them (integer
// coordinates; a rectangle's right and bottom edges lie outside it).

namespace owl {

struct TPoint {
    int x = 0;
    int y = 0;
    constexpr TPoint() = default;
    constexpr TPoint(int m_x, int m_y) : x(m_x), y(m_y) {}
    constexpr bool operator==(const TPoint&) const = default;
    [[nodiscard]] constexpr TPoint operator+(const TPoint& o) const { return {x + o.x, y + o.y}; }
    [[nodiscard]] constexpr TPoint operator-(const TPoint& o) const { return {x - o.x, y - o.y}; }
};

struct TSize {
    int cx = 0;
    int cy = 0;
    constexpr TSize() = default;
    constexpr TSize(int m_cx, int m_cy) : cx(m_cx), cy(m_cy) {}
    constexpr bool operator==(const TSize&) const = default;
};

struct TRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr TRect() = default;
    constexpr TRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    constexpr TRect(const TPoint& topLeft, const TSize& size)
        : left(topLeft.x), top(topLeft.y), right(topLeft.x + size.cx), bottom(topLeft.y + size.cy) {}
    constexpr bool operator==(const TRect&) const = default;

    // Negative when the edges are swapped: left 10 and right 4 give -6.
    [[nodiscard]] constexpr int Width() const { return right - left; }
    [[nodiscard]] constexpr int Height() const { return bottom - top; }
    [[nodiscard]] constexpr TPoint TopLeft() const { return {left, top}; }
    [[nodiscard]] constexpr TPoint BottomRight() const { return {right, bottom}; }
    [[nodiscard]] constexpr TSize Size() const { return {Width(), Height()}; }
    [[nodiscard]] constexpr bool IsEmpty() const { return left >= right || top >= bottom; }
    // Neighbours that share an edge never both contain a point on it: with left 0 and right 10, x
    // 9 is inside and x 10 is not.
    [[nodiscard]] constexpr bool Contains(const TPoint& p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    // Each axis is ordered on its own: (10, 2, 4, 8) becomes (4, 2, 10, 8).
    [[nodiscard]] constexpr TRect Normalized() const {
        return {left < right ? left : right, top < bottom ? top : bottom, left < right ? right : left,
                top < bottom ? bottom : top};
    }
    [[nodiscard]] constexpr TRect OffsetBy(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    // Both sides move, so the width grows by twice dx: (0, 0, 10, 10) by 2 and 1 becomes (-2, -1,
    // 12, 11). Negative amounts shrink it and can swap the edges.
    [[nodiscard]] constexpr TRect InflatedBy(int dx, int dy) const {
        return {left - dx, top - dy, right + dx, bottom + dy};
    }
};

}  // namespace owl
