#include "platform/kit/combobox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

#include "platform/kit/edit.h"
#include "platform/kit/itemrows_p.h"
#include "platform/kit/itemsearch.h"
#include "platform/kit/window_p.h"
#include "platform/kit/textcodec_p.h"

namespace owl {

namespace {
QComboBox* BoxOf(const TComboBox& combo) {
    return qobject_cast<QComboBox*>(combo.GetImpl().widget.data());
}

// The id an editable combo box's edit field has.
constexpr int kComboEditId = 1001;

// A box narrower than its texts opens a list wide enough to read them whole.
class ReadableListComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override {
        QAbstractItemView* list = view();
        const QFontMetrics metrics(list->font());
        int widest = 0;
        for (int i = 0; i < count(); ++i) widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
        // Room for the item's margins, the frame and a scroll bar.
        const int chrome =
            4 * metrics.averageCharWidth() + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
        list->setMinimumWidth(std::max(width(), widest + chrome));
        QComboBox::showPopup();
    }
};
}  // namespace

TComboBox::TComboBox(TWindow* parent, int id, int textLimit) : TControl(parent, id), m_textLimit(textLimit) {}

TComboBox::~TComboBox() = default;

void TComboBox::MakeWidget() {
    auto* box = new ReadableListComboBox(WidgetOf(GetParent()));
    GetImpl().widget = box;
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(12);
    const bool editable = HasEdit();
    box->setEditable(editable);
    // Items added before the style said the list sorts go in order.
    if (IsSorted())
        m_selIndex = Reorder(m_items, SortedOrder(GetCount(), [this](int i) { return GetString(i); }), m_selIndex);
    if (editable) {
        box->setCompleter(nullptr);  // the edit field keeps what is typed, as typed
        // The edit field's object is a child of the combo box; it reports through it. It shows
        // the text the combo box was given, else the selected item.
        auto edit = std::make_unique<TEdit>(this, kComboEditId, m_textLimit);
        edit->SetText(GetImpl().text.empty() ? GetString(m_selIndex) : GetImpl().text);
        edit->AttachNative(box->lineEdit());
        m_edit = std::move(edit);
    }
    // The text of an editable combo box is its edit field's; a drop-down list's is its
    // selected item's, and setting it selects the item.
    GetImpl().setText = [this](const QString& text) {
        if (m_edit) {
            m_edit->SetText(text.toStdString());
            return;
        }
        m_selIndex = FindStringExact(text.toStdString());
        ApplyState();
    };
    GetImpl().getText = [this] { return TextFromBytes(m_edit ? m_edit->GetText() : GetString(m_selIndex)); };
    QObject::connect(box, qOverload<int>(&QComboBox::activated), box, [box](int index) {
        if (auto* owner = dynamic_cast<TComboBox*>(OwnerOf(box))) owner->UserSelect(index);
    });
    ApplyState();
    // A drop-down's height in the template covers the open list; the closed box is one line.
    PlaceWidget();
    box->resize(box->width(), std::min(box->height(), box->sizeHint().height()));
}

void TComboBox::ApplyState() {
    QComboBox* box = BoxOf(*this);
    if (box == nullptr) return;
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
        MirrorRows(rows, GetCount(), [this](int i) { return TextFromBytes(GetString(i)); });
        if (box->currentIndex() != m_selIndex) box->setCurrentIndex(m_selIndex);
    }
    if (m_edit) m_edit->ApplyState();
}

bool TComboBox::HasEdit() const {
    const DWORD kind = GetStyle() & CBS_TYPEMASK;
    return kind == CBS_DROPDOWN || kind == CBS_SIMPLE;
}

bool TComboBox::CanClose() {
    return !m_edit || m_edit->CanClose();
}

void TComboBox::Destroy() {
    const bool created = IsCreated();
    TControl::Destroy();
    if (!created) return;
    m_items.clear();
    m_selIndex = -1;
}

bool TComboBox::EvCommand(int id, int notifyCode) {
    if (m_edit && id == m_edit->GetId() && notifyCode == EN_CHANGE) {
        NotifyParent(CBN_EDITCHANGE);
        return true;
    }
    return TControl::EvCommand(id, notifyCode);
}

int TComboBox::InsertAt(const std::string& text, int index) {
    m_items.insert(m_items.begin() + index, {text, 0});
    if (m_selIndex >= index) ++m_selIndex;
    ApplyState();
    return index;
}

int TComboBox::AddString(const std::string& text) {
    const int count = GetCount();
    if (!IsSorted()) return InsertAt(text, count);
    return InsertAt(text, SortedInsertIndex(
                              count, [this](int i) { return GetString(i); }, text));
}

int TComboBox::InsertString(const std::string& text, int index) {
    const int count = GetCount();
    if (index == -1) index = count;
    if (index < 0 || index > count) return -1;
    return InsertAt(text, index);
}

// Losing the selected item loses the selection, and with it an edit field's text.
int TComboBox::DeleteString(int index) {
    if (index < 0 || index >= GetCount()) return -1;
    m_items.erase(m_items.begin() + index);
    if (m_selIndex == index) {
        SetSelIndex(-1);
        return GetCount();
    }
    if (m_selIndex > index) --m_selIndex;
    ApplyState();
    return GetCount();
}

void TComboBox::ClearList() {
    m_items.clear();
    if (m_selIndex >= 0)
        SetSelIndex(-1);
    else
        ApplyState();
}

int TComboBox::GetCount() const {
    return static_cast<int>(m_items.size());
}

std::string TComboBox::GetString(int index) const {
    if (index < 0 || index >= GetCount()) return {};
    return m_items[static_cast<std::size_t>(index)].first;
}

void TComboBox::SetItemData(int index, std::uintptr_t data) {
    if (index >= 0 && index < GetCount()) m_items[static_cast<std::size_t>(index)].second = data;
}

std::uintptr_t TComboBox::GetItemData(int index) const {
    if (index < 0 || index >= GetCount()) return 0;
    return m_items[static_cast<std::size_t>(index)].second;
}

int TComboBox::FindString(const std::string& text, int indexStart) const {
    return FindItem(
        GetCount(), [this](int i) { return GetString(i); }, text, indexStart, false);
}

int TComboBox::FindStringExact(const std::string& text, int indexStart) const {
    return FindItem(
        GetCount(), [this](int i) { return GetString(i); }, text, indexStart, true);
}

int TComboBox::GetSelIndex() const {
    // Typing into the edit field leaves no item selected unless the text is the item's.
    if (m_selIndex >= 0 && HasEdit() && GetText() != GetString(m_selIndex)) return -1;
    return m_selIndex;
}

int TComboBox::SetSelIndex(int index) {
    if (index < -1 || index >= GetCount()) index = -1;
    m_selIndex = index;
    // The edit field shows the chosen item; no choice clears it.
    if (HasEdit()) SetText(GetString(index));
    ApplyState();
    return index;
}

int TComboBox::SetSelString(const std::string& text, int indexStart) {
    const int index = FindString(text, indexStart);
    if (index >= 0) SetSelIndex(index);
    return index;
}

std::string TComboBox::GetSelString() const {
    return GetString(GetSelIndex());
}

void TComboBox::UserSelect(int index) {
    if (SetSelIndex(index) != index) return;
    NotifyParent(CBN_SELCHANGE);
}

}  // namespace owl
