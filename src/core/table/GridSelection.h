#pragma once

namespace tarvel {

// The grid's selected block: data rows counted from 0 (the header is no row)
// and columns 0 to 7, both ends inclusive.
struct GridSelection {
    int top = -1, bottom = -1, left = -1, right = -1;

    bool isValid() const { return top >= 0 && bottom >= top && left >= 0 && right >= left; }
    bool touchesColumn(int column) const { return isValid() && left <= column && right >= column; }

    static GridSelection cell(int row, int column) { return {row, row, column, column}; }
};

} // namespace tarvel
