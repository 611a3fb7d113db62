/*
 * Keeps a list box's items, selection and caret in its own members and copies them to a toolkit
 * list when one exists. Changes by the program edit the members first and then call ApplyState, or
 * ShowInsertedRow for a single new row. Changes by the user arrive as toolkit signals, update the
 * same members and notify the parent. The m_applying flag separates the two, so that writing to
 * the toolkit list isn't taken for a user's action.
 */
#include "platform/kit/listbox.h"

#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <algorithm>

#include "platform/kit/dialog.h"
#include "platform/kit/itemrows_p.h"
#include "platform/kit/itemsearch.h"
#include "platform/kit/window_p.h"
#include "platform/kit/textcodec_p.h"

namespace owl {

namespace {
QListWidget* ListOf(const TListBox& list) {
    // Null while there is no toolkit list; callers test for this, so the list box also works
    // before its window is made.
    return qobject_cast<QListWidget*>(list.GetImpl().widget.data());
}

// Draws item texts with their tabs expanded to the list's tab stops.
class TabStopDelegate : public QStyledItemDelegate {
public:
    // Stops at the given places, or every interval pixels when there are none.
    TabStopDelegate(QObject* parent, QList<qreal> stops, qreal interval)
        : QStyledItemDelegate(parent), m_stops(std::move(stops)), m_interval(interval) {}

    // Draws in two passes: the style paints background, selection and focus with an empty text,
    // then the text goes on top with the tab stops applied.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        // The style draws the row without its text (the base class would take the text
        // from the model again and draw it a second time, tabs unexpanded).
        const QWidget* widget = opt.widget;
        // An option may come without a widget; the application's style then stands in.
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        QTextOption layout;
        if (m_stops.isEmpty())
            layout.setTabStopDistance(m_interval);
        else
            layout.setTabArray(m_stops);
        // The painter is shared with the other rows, so the pen is put back afterwards.
        painter->save();
        painter->setPen(
            opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        // Leaves 2 pixels free at the left and right; tab stops count from the left edge of this
        // narrower rectangle.
        painter->drawText(QRectF(opt.rect.adjusted(2, 0, -2, 0)), text, layout);
        painter->restore();
    }

private:
    QList<qreal> m_stops;
    qreal m_interval;
};
}  // namespace

TListBox::TListBox(TWindow* parent, int id) : TControl(parent, id) {}

TListBox::~TListBox() = default;

bool TListBox::IsMultipleSelection() const {
    return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

void TListBox::MakeWidget() {
    auto* list = new QListWidget(WidgetOf(GetParent()));
    // Must be set before ApplyTabStops and ApplyState below, since both find the list through it
    // and do nothing without one.
    GetImpl().widget = list;
    const DWORD style = GetStyle();
    // LBS_EXTENDEDSEL is tested first and wins when both selection styles are set.
    list->setSelectionMode(style & LBS_EXTENDEDSEL   ? QAbstractItemView::ExtendedSelection
                           : style & LBS_MULTIPLESEL ? QAbstractItemView::MultiSelection
                                                     : QAbstractItemView::SingleSelection);
    if ((style & WS_BORDER) == 0) list->setFrameShape(QFrame::NoFrame);
    // Without the style's bar a row wider than the list is cut off at its edge, not scrolled.
    list->setHorizontalScrollBarPolicy(style & WS_HSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Items added before the style said the list sorts go in order.
    if (style & LBS_SORT)
        m_caret = Reorder(m_items, SortedOrder(GetCount(), [this](int i) { return GetString(i); }), m_caret);
    // The list is the context object as well as the sender, so the connection ends with it. The
    // owner is looked up at each signal instead of being captured, and a signal without a list box
    // owner is dropped.
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list] {
        auto* owner = dynamic_cast<TListBox*>(OwnerOf(list));
        // ApplyState selects rows one at a time; without this test each step would come back as a
        // user's selection and send LBN_SELCHANGE.
        if (owner == nullptr || owner->m_applying) return;
        std::vector<int> indexes;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->isSelected()) indexes.push_back(i);
        }
        owner->UserSelect(indexes);
    });
    QObject::connect(list, &QListWidget::currentRowChanged, list, [list](int row) {
        auto* owner = dynamic_cast<TListBox*>(OwnerOf(list));
        if (owner != nullptr && !owner->m_applying) owner->CaretMoved(row);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [list] {
        if (auto* owner = dynamic_cast<TListBox*>(OwnerOf(list))) owner->NotifyParent(LBN_DBLCLK);
    });
    // The list has been empty until here: items, selection and caret that were set before creation
    // appear with ApplyState.
    ApplyTabStops();
    ApplyState();
    PlaceWidget();
}

void TListBox::ApplyState() {
    QListWidget* list = ListOf(*this);
    if (list == nullptr) return;
    // Restores the earlier value on every way out, so a nested call can't clear the flag too soon.
    const QScopedValueRollback applying(m_applying, true);
    const TRowEdits rows{
        [list] { return list->count(); },
        [list](int i) { return list->item(i)->text(); },
        [list](int i) { delete list->takeItem(i); },
        [list](int i, const QString& text) { list->insertItem(i, text); },
    };
    // Afterwards row i shows item i, which the selection loop below relies on.
    MirrorRows(rows, GetCount(), [this](int i) { return TextFromBytes(GetString(i)); });
    for (int i = 0; i < GetCount(); ++i) {
        const bool selected = m_items[static_cast<std::size_t>(i)].selected;
        // Only rows that differ are written. This comes after the rows are mirrored, because a
        // replaced row starts out unselected.
        if (list->item(i)->isSelected() != selected) list->item(i)->setSelected(selected);
    }
    // Comes last, since inserting and removing rows can move the toolkit's current row. NoUpdate
    // moves the caret without touching the selection.
    if (list->currentRow() != m_caret) list->setCurrentRow(m_caret, QItemSelectionModel::NoUpdate);
}

void TListBox::CaretMoved(int index) {
    m_caret = index;
}

void TListBox::Destroy() {
    // Read before the base class destroys the window. A list box that was never created keeps its
    // items, so it can be filled ahead of creation.
    const bool created = IsCreated();
    TControl::Destroy();
    if (!created) return;
    m_items.clear();
    m_caret = -1;
}

void TListBox::ApplyTabStops() {
    QListWidget* list = ListOf(*this);
    if (list == nullptr || (GetStyle() & LBS_USETABSTOPS) == 0) return;
    auto* dialog = dynamic_cast<TDialog*>(GetParent());
    // Outside a dialog the stops are in the system's dialog base units, those of its 8 by 16
    // system font, as the window system converts them.
    const TSize base = dialog ? dialog->GetBaseUnits() : TSize(8, 16);
    // Only the left edge of the converted rectangle is used, as tab stops are horizontal
    // distances.
    auto pixels = [&](int du) { return static_cast<qreal>(MapDialogRect(TRect(du, 0, du, 0), base).left); };
    QList<qreal> stops;
    for (int du : m_tabStops) stops.push_back(pixels(du));
    // Without stops of its own a list has one every 32 dialog units.
    list->setItemDelegate(new TabStopDelegate(list, stops, pixels(32)));
}

void TListBox::SetTabStops(const std::vector<int>& dialogUnits) {
    // The stops are kept even when there is no toolkit list yet or the style lacks
    // LBS_USETABSTOPS; MakeWidget applies them later.
    m_tabStops = dialogUnits;
    ApplyTabStops();
}

int TListBox::GetCount() const {
    return static_cast<int>(m_items.size());
}

std::string TListBox::GetString(int index) const {
    // An index out of range gives an empty text, which GetSelString uses when nothing is selected.
    if (index < 0 || index >= GetCount()) return {};
    return m_items[static_cast<std::size_t>(index)].text;
}

int TListBox::InsertString(const std::string& text, int index) {
    const int count = GetCount();
    // -1 means append; any other index outside 0 to count is refused with -1 and changes nothing.
    if (index == -1) index = count;
    if (index < 0 || index > count) return -1;
    m_items.insert(m_items.begin() + index, Item{text});
    // Keeps the caret on the same item: with the caret at 2, inserting at 1 moves it to 3. A caret
    // of -1 stays, as index is at least 0 here.
    if (m_caret >= index) ++m_caret;
    if (!ShowInsertedRow(index)) ApplyState();
    return index;
}

bool TListBox::ShowInsertedRow(int index) {
    QListWidget* list = ListOf(*this);
    // The window shows every other item already only when it has one row fewer: the items
    // change nowhere else.
    if (list == nullptr || list->count() != GetCount() - 1) return false;
    const QScopedValueRollback applying(m_applying, true);
    list->insertItem(index, TextFromBytes(GetString(index)));
    if (list->currentRow() != m_caret) list->setCurrentRow(m_caret, QItemSelectionModel::NoUpdate);
    return true;
}

int TListBox::AddString(const std::string& text) {
    const int count = GetCount();
    if ((GetStyle() & LBS_SORT) == 0) return InsertString(text, count);
    // The search assumes that the items are already in order; a text put elsewhere by InsertString
    // can change where it stops.
    return InsertString(text, SortedInsertIndex(
                                  count, [this](int i) { return GetString(i); }, text));
}

int TListBox::DeleteString(int index) {
    if (index < 0 || index >= GetCount()) return -1;
    m_items.erase(m_items.begin() + index);
    // The caret stays on the item that takes the place of the one removed.
    if (m_caret > index || m_caret == GetCount()) --m_caret;
    ApplyState();
    return GetCount();
}

void TListBox::ClearList() {
    m_items.clear();
    m_caret = -1;
    ApplyState();
}

void TListBox::SetItemData(int index, std::uintptr_t data) {
    if (index >= 0 && index < GetCount()) m_items[static_cast<std::size_t>(index)].data = data;
}

std::uintptr_t TListBox::GetItemData(int index) const {
    if (index < 0 || index >= GetCount()) return 0;
    return m_items[static_cast<std::size_t>(index)].data;
}

int TListBox::FindString(const std::string& text, int indexStart) const {
    return FindItem(
        GetCount(), [this](int i) { return GetString(i); }, text, indexStart, false);
}

int TListBox::FindExactString(const std::string& text, int indexStart) const {
    return FindItem(
        GetCount(), [this](int i) { return GetString(i); }, text, indexStart, true);
}

std::vector<int> TListBox::GetSelIndexes() const {
    std::vector<int> indexes;
    for (int i = 0; i < GetCount(); ++i) {
        if (m_items[static_cast<std::size_t>(i)].selected) indexes.push_back(i);
    }
    return indexes;
}

int TListBox::GetSelIndex() const {
    const std::vector<int> indexes = GetSelIndexes();
    return indexes.empty() ? -1 : indexes.front();
}

std::string TListBox::GetSelString() const {
    return GetString(GetSelIndex());
}

void TListBox::Select(int index, bool select) {
    // Items other than the addressed one keep their state, so callers wanting a single selection
    // clear all of them first.
    for (int i = 0; i < GetCount(); ++i) {
        if (index == -1 || i == index) m_items[static_cast<std::size_t>(i)].selected = select;
    }
}

void TListBox::SetSel(int index, bool select) {
    // -1 passes on purpose, as it stands for every item. The caret isn't moved.
    if (index < -1 || index >= GetCount()) return;
    Select(index, select);
    ApplyState();
}

int TListBox::SetSelIndex(int index) {
    Select(-1, false);
    if (index >= 0 && index < GetCount()) {
        Select(index, true);
        m_caret = index;
    } else {
        // An index out of range, -1 included, clears the selection but leaves the caret where it
        // was.
        index = -1;
    }
    ApplyState();
    return index;
}

void TListBox::SetSelIndexes(const std::vector<int>& indexes) {
    Select(-1, false);
    for (int index : indexes) {
        if (index >= -1 && index < GetCount()) Select(index, true);
        // Without multiple selection only the first index counts: {2, 0} selects item 2 alone.
        if (!IsMultipleSelection()) break;
    }
    ApplyState();
}

void TListBox::UserSelect(const std::vector<int>& indexes) {
    // The selection is stored before the parent is told, so a handler that asks for it gets the
    // new one.
    SetSelIndexes(indexes);
    NotifyParent(LBN_SELCHANGE);
}

}  // namespace owl
