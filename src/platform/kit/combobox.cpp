#include "platform/kit/combobox.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/kit/edit.h"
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
    const DWORD kind = GetStyle() & CBS_TYPEMASK;
    const bool editable = kind == CBS_DROPDOWN || kind == CBS_SIMPLE;
    box->setEditable(editable);
    if (editable)
        box->setCompleter(nullptr);  // the edit field keeps what is typed, as typed
    // Items added before the window existed go in now, in order when the list sorts; from now
    // on the toolkit's list is the list, and it goes with the window as the system's does.
    const auto pending = std::move(items_);
    const std::string selected = selIndex_ >= 0 ? pending[static_cast<std::size_t>(selIndex_)].first : std::string();
    items_.clear();
    selIndex_ = -1;
    for (const auto& [text, data] : pending)
        SetItemData(AddString(text), data);
    box->setCurrentIndex(selected.empty() ? -1 : FindStringExact(selected));
    if (editable) {
        box->lineEdit()->clear();
        if (box->currentIndex() >= 0)
            box->lineEdit()->setText(box->currentText());
        // The edit field's object is a child of the combo box; it reports through it.
        auto edit = std::make_unique<TEdit>(this, kComboEditId, textLimit_);
        edit->AttachNative(box->lineEdit());
        edit_ = std::move(edit);
        QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [box] {
            if (auto* owner = dynamic_cast<TComboBox*>(OwnerOf(box)))
                owner->NotifyParent(CBN_EDITCHANGE);
        });
    }
    QObject::connect(box, qOverload<int>(&QComboBox::activated), box, [box](int) {
        if (auto* owner = dynamic_cast<TComboBox*>(OwnerOf(box)))
            owner->NotifyParent(CBN_SELCHANGE);
    });
    // A drop-down's height in the template covers the open list; the closed box is one line.
    PlaceWidget();
    box->resize(box->width(), std::min(box->height(), box->sizeHint().height()));
    GetImpl().setText = [box](const QString& text) {
        if (box->isEditable()) {
            box->lineEdit()->setText(text);
            return;
        }
        box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
    };
    GetImpl().getText = [box] { return box->isEditable() ? box->lineEdit()->text() : box->currentText(); };
}

bool TComboBox::HasEdit() const {
    const DWORD kind = GetStyle() & CBS_TYPEMASK;
    return kind == CBS_DROPDOWN || kind == CBS_SIMPLE;
}

bool TComboBox::CanClose() { return !edit_ || edit_->CanClose(); }

int TComboBox::InsertAt(const std::string& text, int index) {
    if (QComboBox* box = BoxOf(*this)) {
        box->insertItem(index, QString::fromStdString(text), QVariant::fromValue<qulonglong>(0));
        return index;
    }
    items_.insert(items_.begin() + index, {text, 0});
    if (selIndex_ >= index)
        ++selIndex_;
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

int TComboBox::DeleteString(int index) {
    if (index < 0 || index >= GetCount())
        return -1;
    if (QComboBox* box = BoxOf(*this)) {
        box->removeItem(index);
    } else {
        items_.erase(items_.begin() + index);
        if (selIndex_ == index)
            selIndex_ = -1;
        else if (selIndex_ > index)
            --selIndex_;
    }
    return GetCount();
}

void TComboBox::ClearList() {
    if (QComboBox* box = BoxOf(*this)) {
        box->clear();
        return;
    }
    items_.clear();
    selIndex_ = -1;
}

int TComboBox::GetCount() const {
    if (QComboBox* box = BoxOf(*this))
        return box->count();
    return static_cast<int>(items_.size());
}

std::string TComboBox::GetString(int index) const {
    if (index < 0 || index >= GetCount())
        return {};
    if (QComboBox* box = BoxOf(*this))
        return box->itemText(index).toStdString();
    return items_[static_cast<std::size_t>(index)].first;
}

void TComboBox::SetItemData(int index, std::uintptr_t data) {
    if (index < 0 || index >= GetCount())
        return;
    if (QComboBox* box = BoxOf(*this))
        box->setItemData(index, QVariant::fromValue<qulonglong>(data));
    else
        items_[static_cast<std::size_t>(index)].second = data;
}

std::uintptr_t TComboBox::GetItemData(int index) const {
    if (index < 0 || index >= GetCount())
        return 0;
    if (QComboBox* box = BoxOf(*this))
        return static_cast<std::uintptr_t>(box->itemData(index).toULongLong());
    return items_[static_cast<std::size_t>(index)].second;
}

int TComboBox::FindString(const std::string& text, int indexStart) const {
    return FindItem(GetCount(), [this](int i) { return GetString(i); }, text, indexStart, false);
}

int TComboBox::FindStringExact(const std::string& text, int indexStart) const {
    return FindItem(GetCount(), [this](int i) { return GetString(i); }, text, indexStart, true);
}

int TComboBox::GetSelIndex() const {
    if (QComboBox* box = BoxOf(*this)) {
        // Typing into the edit field leaves no item selected unless the text is the item's.
        const int index = box->currentIndex();
        if (index >= 0 && box->isEditable() && box->lineEdit()->text() != box->itemText(index))
            return -1;
        return index;
    }
    return selIndex_;
}

int TComboBox::SetSelIndex(int index) {
    if (index < -1 || index >= GetCount())
        index = -1;
    if (QComboBox* box = BoxOf(*this)) {
        box->setCurrentIndex(index);
        if (box->isEditable())
            box->lineEdit()->setText(index >= 0 ? box->itemText(index) : QString());
    } else {
        selIndex_ = index;
    }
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
