#pragma once
// The toolkit side of a cursor handle.

#include <QCursor>

#include "platform/kit/cursor.h"

namespace owl {

struct TCursorData {
    QCursor cursor;
};

// The cursor a toolkit window shows, as set through SetCursor (null when none was).
HCURSOR CursorShownBy(const QWidget& widget);

}  // namespace owl
