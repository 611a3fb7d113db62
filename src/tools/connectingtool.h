#pragma once
// What the tie, slur, tuplet and beam tools share: a drag from one note to another draws a
// dotted line and, dropped on a note, joins the two; a rubber band joins the notes it
// selects. Selecting by click and band works as with the pointer; the right button does
// nothing of its own.

#include <memory>

#include "tools/pointertool.h"

namespace zt {
class ITieable;
}

class ConnectingTool : public PointerTool {
public:
    // String-table ids: the press refused, the drop refused, the join's undo operation, and
    // the base from which a refused join's code c names its message (base + c).
    struct Texts {
        int fromRefused;
        int toRefused;
        int operation;
        int resultBase;
    };

    ConnectingTool(zt::IContext* context, zt::INotifier* notifier, const Texts& texts);

    bool OnRButtonDown(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool OnPressObject(owl::TDC& dc, int x, int y, unsigned keys) override;
    bool OnReleaseOnTarget(owl::TDC& dc, int x, int y, unsigned keys) override;
    void DrawDragFeedback(owl::TDC& dc, int x, int y, unsigned keys) override;

protected:
    void EraseDragFeedback(owl::TDC& dc) override;
    // The kind of object the tool joins: one placed by pitch (notes, ornaments, symbols);
    // the beam takes notes only.
    [[nodiscard]] virtual bool CanJoin(const MusicObjectImpl& object) const;
    // The object carries both links of the tool's kind already, so nothing more starts there.
    [[nodiscard]] virtual bool IsFullyJoined(const MusicObjectImpl& object) const = 0;
    // Joins m_fromObject to m_toObject, which passed CanJoin: opens the undo operation (also
    // when the join is then refused), orders the ends by time where the tool does, joins and
    // shows the message of a refusal.
    virtual void Connect();
    // The join itself; answers its result code (0 done).
    virtual int Join(zt::ITieable& from, const std::shared_ptr<zt::ITieable>& to) = 0;
    // The message of a refusal code above 0.
    [[nodiscard]] virtual int ResultMessage(int code) const;
    // Whether a drag from a later note to an earlier one joins them in time order.
    [[nodiscard]] virtual bool JoinsInTimeOrder() const { return true; }
    // Swaps the two ends when the drag went backwards in time.
    void OrderByTick();
    // A press shows the handle of the object hit, selected or not; the selection's handles
    // are all that stay.
    void TakeAwayPressHandles(owl::TDC& dc) const;

    std::shared_ptr<zt::ITieable> m_fromObject;
    std::shared_ptr<zt::ITieable> m_toObject;
    owl::TPoint m_linePressPoint;
    bool m_lineShown = false;
    owl::TPoint m_lineEndPoint;

private:
    Texts m_texts;
};
