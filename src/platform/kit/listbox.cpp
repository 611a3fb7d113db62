#include "platform/kit/listbox.h"

#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <algorithm>

#include "platform/kit/dialog.h"
#include "platform/kit/itemsearch.h"
#include "platform/kit/window_p.h"

namespace owl {

namespace {
QListWidget* ListOf(const TListBox& list) { return qobject_cast<QListWidget*>(list.GetImpl().widget.data()); }

// Draws item texts with their tabs expanded to the list's tab stops.
class TabStopDelegate : public QStyledItemDelegate {
public:
    // Stops at the given places, or every interval pixels when there are none.
    TabStopDelegate(QObject* parent, QList<qreal> stops, qreal interval)
        : QStyledItemDelegate(parent), stops_(std::move(stops)), interval_(interval) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyledItemDelegate::paint(painter, opt, index);
        QTextOption layout;
        if (stops_.isEmpty())
            layout.setTabStopDistance(interval_);
        else
            layout.setTabArray(stops_);
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRectF(opt.rect.adjusted(2, 0, -2, 0)), text, layout);
        painter->restore();
    }

private:
    QList<qreal> stops_;
    qreal interval_;
};
}  // namespace

TListBox::TListBox(TWindow* parent, int id) : TControl(parent, id) {}

TListBox::~TListBox() = default;

bool TListBox::IsMultipleSelection() const { return (GetStyle() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

void TListBox::MakeWidget() {
    auto* list = new QListWidget(WidgetOf(GetParent()));
    GetImpl().widget = list;
    const DWORD style = GetStyle();
    list->setSelectionMode(style & LBS_EXTENDEDSEL   ? QAbstractItemView::ExtendedSelection
                           : style & LBS_MULTIPLESEL ? QAbstractItemView::MultiSelection
                                                     : QAbstractItemView::SingleSelection);
    if ((style & WS_BORDER) == 0)
        list->setFrameShape(QFrame::NoFrame);
    quiet_ = true;
    for (const Item& item : items_) {
        auto* row = new QListWidgetItem(QString::fromStdString(item.text), list);
        row->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(item.data));
        row->setSelected(item.selected);
    }
    quiet_ = false;
    items_.clear();
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [list] {
        auto* owner = dynamic_cast<TListBox*>(OwnerOf(list));
        if (owner != nullptr && !owner->quiet_)
            owner->NotifyParent(LBN_SELCHANGE);
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list, [list] {
        if (auto* owner = dynamic_cast<TListBox*>(OwnerOf(list)))
            owner->NotifyParent(LBN_DBLCLK);
    });
    ApplyTabStops();
    PlaceWidget();
}

void TListBox::ApplyTabStops() {
    QListWidget* list = ListOf(*this);
    if (list == nullptr || (GetStyle() & LBS_USETABSTOPS) == 0)
        return;
    auto* dialog = dynamic_cast<TDialog*>(GetParent());
    const TSize base = dialog ? dialog->GetBaseUnits() : TSize(6, 13);
    auto pixels = [&](int du) { return static_cast<qreal>(MapDialogRect(TRect(du, 0, du, 0), base).left); };
    QList<qreal> stops;
    for (int du : tabStops_)
        stops.push_back(pixels(du));
    // Without stops of its own a list has one every 32 dialog units.
    list->setItemDelegate(new TabStopDelegate(list, stops, pixels(32)));
}

void TListBox::SetTabStops(const std::vector<int>& dialogUnits) {
    tabStops_ = dialogUnits;
    ApplyTabStops();
}

int TListBox::GetCount() const {
    if (QListWidget* list = ListOf(*this))
        return list->count();
    return static_cast<int>(items_.size());
}

std::string TListBox::GetString(int index) const {
    if (index < 0 || index >= GetCount())
        return {};
    if (QListWidget* list = ListOf(*this))
        return list->item(index)->text().toStdString();
    return items_[static_cast<std::size_t>(index)].text;
}

int TListBox::InsertString(const std::string& text, int index) {
    const int count = GetCount();
    if (index == -1)
        index = count;
    if (index < 0 || index > count)
        return -1;
    if (QListWidget* list = ListOf(*this)) {
        quiet_ = true;
        list->insertItem(index, QString::fromStdString(text));
        list->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(0));
        quiet_ = false;
    } else {
        items_.insert(items_.begin() + index, Item{text});
    }
    return index;
}

int TListBox::AddString(const std::string& text) {
    const int count = GetCount();
    if ((GetStyle() & LBS_SORT) == 0)
        return InsertString(text, count);
    return InsertString(text, SortedInsertIndex(count, [this](int i) { return GetString(i); }, text));
}

int TListBox::DeleteString(int index) {
    if (index < 0 || index >= GetCount())
        return -1;
    if (QListWidget* list = ListOf(*this)) {
        quiet_ = true;
        delete list->takeItem(index);
        quiet_ = false;
    } else {
        items_.erase(items_.begin() + index);
    }
    return GetCount();
}

void TListBox::ClearList() {
    if (QListWidget* list = ListOf(*this)) {
        quiet_ = true;
        list->clear();
        quiet_ = false;
        return;
    }
    items_.clear();
}

void TListBox::SetItemData(int index, std::uintptr_t data) {
    if (index < 0 || index >= GetCount())
        return;
    if (QListWidget* list = ListOf(*this))
        list->item(index)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    else
        items_[static_cast<std::size_t>(index)].data = data;
}

std::uintptr_t TListBox::GetItemData(int index) const {
    if (index < 0 || index >= GetCount())
        return 0;
    if (QListWidget* list = ListOf(*this))
        return static_cast<std::uintptr_t>(list->item(index)->data(Qt::UserRole).toULongLong());
    return items_[static_cast<std::size_t>(index)].data;
}

int TListBox::FindString(const std::string& text, int indexStart) const {
    return FindItem(GetCount(), [this](int i) { return GetString(i); }, text, indexStart, false);
}

int TListBox::FindExactString(const std::string& text, int indexStart) const {
    return FindItem(GetCount(), [this](int i) { return GetString(i); }, text, indexStart, true);
}

std::vector<int> TListBox::GetSelIndexes() const {
    std::vector<int> indexes;
    const int count = GetCount();
    QListWidget* list = ListOf(*this);
    for (int i = 0; i < count; ++i) {
        if (list ? list->item(i)->isSelected() : items_[static_cast<std::size_t>(i)].selected)
            indexes.push_back(i);
    }
    return indexes;
}

int TListBox::GetSelIndex() const {
    const std::vector<int> indexes = GetSelIndexes();
    return indexes.empty() ? -1 : indexes.front();
}

std::string TListBox::GetSelString() const { return GetString(GetSelIndex()); }

void TListBox::SetSel(int index, bool select) {
    const int count = GetCount();
    if (index < -1 || index >= count)
        return;
    QListWidget* list = ListOf(*this);
    quiet_ = true;
    for (int i = 0; i < count; ++i) {
        if (index != -1 && i != index)
            continue;
        if (list)
            list->item(i)->setSelected(select);
        else
            items_[static_cast<std::size_t>(i)].selected = select;
    }
    quiet_ = false;
}

int TListBox::SetSelIndex(int index) {
    SetSel(-1, false);
    if (index < 0 || index >= GetCount())
        return -1;
    SetSel(index, true);
    if (QListWidget* list = ListOf(*this)) {
        quiet_ = true;
        list->setCurrentRow(index, QItemSelectionModel::NoUpdate);
        quiet_ = false;
    }
    return index;
}

void TListBox::SetSelIndexes(const std::vector<int>& indexes) {
    SetSel(-1, false);
    for (int index : indexes) {
        SetSel(index, true);
        if (!IsMultipleSelection())
            break;
    }
}

void TListBox::UserSelect(const std::vector<int>& indexes) {
    SetSelIndexes(indexes);
    NotifyParent(LBN_SELCHANGE);
}

}  // namespace owl
