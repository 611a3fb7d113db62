#include "platform/kit/combobox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include "platform/kit/edit.h"
#include "platform/kit/itemrows_p.h"
#include "platform/kit/itemsearch.h"
#include "platform/kit/window_p.h"

namespace owl {

namespace {
QComboBox* BoxOf(const TComboBox& combo) { return qobject_cast<QComboBox*>(combo.GetImpl().widget.data()); }

// The id an editable combo box's edit field has.
constexpr int kComboEditId = 1001;
}  // namespace

TComboBox::TComboBox(TWindow* parent, int id, int textLimit) : TControl(parent, id), textLimit_(textLimit) {}

TComboBox::~TComboBox() = default;

void TComboBox::MakeWidget() {
    auto* box = new QComboBox(WidgetOf(GetParent()));
    GetImpl().widget = box;
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(12);
    const bool editable = HasEdit();
    box->setEditable(editable);
    // Items added before the style said the list sorts go in order.
    if (IsSorted())
        selIndex_ = Reorder(items_, SortedOrder(GetCount(), [this](int i) { return GetString(i); }), selIndex_);
    if (editable) {
        box->setCompleter(nullptr);  // the edit field keeps what is typed, as typed
        // The edit field's object is a child of the combo box; it reports through it. It shows
        // the text the combo box was given, else the selected item.
        auto edit = std::make_unique<TEdit>(this, kComboEditId, textLimit_);
        edit->SetText(GetImpl().text.empty() ? GetString(selIndex_) : GetImpl().text);
        edit->AttachNative(box->lineEdit());
        edit_ = std::move(edit);
    }
    // The text of an editable combo box is its edit field's; a drop-down list's is its
    // selected item's, and setting it selects the item.
    GetImpl().setText = [this](const QString& text) {
        if (edit_) {
            edit_->SetText(text.toStdString());
            return;
        }
        selIndex_ = FindStringExact(text.toStdString());
        ApplyState();
    };
    GetImpl().getText = [this] { return QString::fromStdString(edit_ ? edit_->GetText() : GetString(selIndex_)); };
    QObject::connect(box, qOverload<int>(&QComboBox::activated), box, [box](int index) {
        if (auto* owner = dynamic_cast<TComboBox*>(OwnerOf(box)))
            owner->UserSelect(index);
    });
    ApplyState();
    // A drop-down's height in the template covers the open list; the closed box is one line.
    PlaceWidget();
    box->resize(box->width(), std::min(box->height(), box->sizeHint().height()));
}

void TComboBox::ApplyState() {
    QComboBox* box = BoxOf(*this);
    if (box == nullptr)
        return;
    {
        // The toolkit moves the edit field's text along with its current item; the edit's own
        // state is shown again below.
        const QSignalBlocker quiet(box->lineEdit());
        const TRowEdits rows{
            [box] { return box->count(); },
            [box](int i) { return box->itemText(i); },
            [box](int i) { box->removeItem(i); },
            [box](int i, const QString& text) { box->insertItem(i, text); },
        };
        MirrorRows(rows, GetCount(), [this](int i) { return QString::fromStdString(GetString(i)); });
        if (box->currentIndex() != selIndex_)
            box->setCurrentIndex(selIndex_);
    }
    if (edit_)
        edit_->ApplyState();
}

bool TComboBox::HasEdit() const {
    const DWORD kind = GetStyle() & CBS_TYPEMASK;
    return kind == CBS_DROPDOWN || kind == CBS_SIMPLE;
}

bool TComboBox::CanClose() { return !edit_ || edit_->CanClose(); }

void TComboBox::Destroy() {
    const bool created = IsCreated();
    TControl::Destroy();
    if (!created)
        return;
    items_.clear();
    selIndex_ = -1;
}

bool TComboBox::EvCommand(int id, int notifyCode) {
    if (edit_ && id == edit_->GetId() && notifyCode == EN_CHANGE) {
        NotifyParent(CBN_EDITCHANGE);
        return true;
    }
    return TControl::EvCommand(id, notifyCode);
}

int TComboBox::InsertAt(const std::string& text, int index) {
    items_.insert(items_.begin() + index, {text, 0});
    if (selIndex_ >= index)
        ++selIndex_;
    ApplyState();
    return index;
}

int TComboBox::AddString(const std::string& text) {
    const int count = GetCount();
    if (!IsSorted())
        return InsertAt(text, count);
    return InsertAt(text, SortedInsertIndex(count, [this](int i) { return GetString(i); }, text));
}

int TComboBox::InsertString(const std::string& text, int index) {
    const int count = GetCount();
    if (index == -1)
        index = count;
    if (index < 0 || index > count)
        return -1;
    return InsertAt(text, index);
}

// Losing the selected item loses the selection, and with it an edit field's text.
int TComboBox::DeleteString(int index) {
    if (index < 0 || index >= GetCount())
        return -1;
    items_.erase(items_.begin() + index);
    if (selIndex_ == index) {
        SetSelIndex(-1);
        return GetCount();
    }
    if (selIndex_ > index)
        --selIndex_;
    ApplyState();
    return GetCount();
}

void TComboBox::ClearList() {
    items_.clear();
    if (selIndex_ >= 0)
        SetSelIndex(-1);
    else
        ApplyState();
}

int TComboBox::GetCount() const { return static_cast<int>(items_.size()); }

std::string TComboBox::GetString(int index) const {
    if (index < 0 || index >= GetCount())
        return {};
    return items_[static_cast<std::size_t>(index)].first;
}

void TComboBox::SetItemData(int index, std::uintptr_t data) {
    if (index >= 0 && index < GetCount())
        items_[static_cast<std::size_t>(index)].second = data;
}

std::uintptr_t TComboBox::GetItemData(int index) const {
    if (index < 0 || index >= GetCount())
        return 0;
    return items_[static_cast<std::size_t>(index)].second;
}

int TComboBox::FindString(const std::string& text, int indexStart) const {
    return FindItem(GetCount(), [this](int i) { return GetString(i); }, text, indexStart, false);
}

int TComboBox::FindStringExact(const std::string& text, int indexStart) const {
    return FindItem(GetCount(), [this](int i) { return GetString(i); }, text, indexStart, true);
}

int TComboBox::GetSelIndex() const {
    // Typing into the edit field leaves no item selected unless the text is the item's.
    if (selIndex_ >= 0 && HasEdit() && GetText() != GetString(selIndex_))
        return -1;
    return selIndex_;
}

int TComboBox::SetSelIndex(int index) {
    if (index < -1 || index >= GetCount())
        index = -1;
    selIndex_ = index;
    // The edit field shows the chosen item; no choice clears it.
    if (HasEdit())
        SetText(GetString(index));
    ApplyState();
    return index;
}

int TComboBox::SetSelString(const std::string& text, int indexStart) {
    const int index = FindString(text, indexStart);
    if (index >= 0)
        SetSelIndex(index);
    return index;
}

std::string TComboBox::GetSelString() const { return GetString(GetSelIndex()); }

void TComboBox::UserSelect(int index) {
    if (SetSelIndex(index) != index)
        return;
    NotifyParent(CBN_SELCHANGE);
}

}  // namespace owl
