#pragma once
// Brings the rows a toolkit list shows to the items of its control.

#include <QString>
#include <functional>

namespace owl {

// How to read and change the rows of one toolkit list.
struct TRowEdits {
    std::function<int()> count;
    std::function<QString(int)> text;
    std::function<void(int)> remove;
    std::function<void(int, const QString&)> insert;
};

// The rows that already show the wanted texts at the start and at the end stay; the ones
// between are replaced, so that adding or removing one item touches one row.
inline void MirrorRows(const TRowEdits& rows, int wantedCount, const std::function<QString(int)>& wanted) {
    const int shown = rows.count();
    int head = 0;
    while (head < shown && head < wantedCount && rows.text(head) == wanted(head)) ++head;
    int tail = 0;
    while (tail < shown - head && tail < wantedCount - head &&
           rows.text(shown - 1 - tail) == wanted(wantedCount - 1 - tail))
        ++tail;
    for (int i = shown - tail - 1; i >= head; --i) rows.remove(i);
    for (int i = head; i < wantedCount - tail; ++i) rows.insert(i, wanted(i));
}

}  // namespace owl
