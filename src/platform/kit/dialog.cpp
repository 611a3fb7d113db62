#include "platform/kit/dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <algorithm>
#include <stdexcept>

#include "platform/kit/dialogdriver.h"
#include "platform/kit/fonts_p.h"
#include "platform/kit/window_p.h"

namespace owl {

namespace {
const TDialogTemplate& TemplateOrThrow(int id) {
    const TDialogTemplate* found = FindDialogTemplate(id);
    if (found == nullptr)
        throw std::invalid_argument("no dialog template with id " + std::to_string(id));
    return *found;
}

// Escape and the window's close box act as the Cancel button.
class DialogWidget : public QDialog {
public:
    using QDialog::QDialog;

    void reject() override {
        if (auto* dialog = dynamic_cast<TDialog*>(OwnerOf(this)))
            dialog->EvCommand(IDCANCEL, BN_CLICKED);
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        auto* dialog = dynamic_cast<TDialog*>(OwnerOf(this));
        if (dialog == nullptr || dialog->IsEnded()) {
            event->accept();
            return;
        }
        event->ignore();
        dialog->EvCommand(IDCANCEL, BN_CLICKED);
    }
};
}  // namespace

TDialogDriver SetDialogDriver(TDialogDriver driver) { return ReplaceDriver(std::move(driver)); }

const TDialogDriver& GetDialogDriver() { return InstalledDriver<TDialogDriver>(); }

TDialog::TDialog(TWindow* parent, int resourceId) : TDialog(parent, TemplateOrThrow(resourceId)) {}

TDialog::TDialog(TWindow* parent, const TDialogTemplate& dialogTemplate)
    : TWindow(parent, dialogTemplate.caption ? dialogTemplate.caption : ""), template_(dialogTemplate) {}

TDialog::~TDialog() {
    // The controls go before the dialog's toolkit window, each taking its own with it.
    const FocusReportPause pause;
    owned_.clear();
}

TSize TDialog::GetBaseUnits() const {
    return GetDialogBaseUnits(template_.fontName ? template_.fontName : "", template_.pointSize);
}

TRect TDialog::MapDialogRect(const TRect& dialogUnits) const { return owl::MapDialogRect(dialogUnits, GetBaseUnits()); }

void TDialog::MakeWidget() {
    auto* dialog = new DialogWidget(WidgetOf(GetParent()));
    GetImpl().widget = dialog;
    dialog->setFont(DialogFont(template_.fontName ? template_.fontName : "", template_.pointSize));
    const TRect client = MapDialogRect(TRect(0, 0, template_.cx, template_.cy));
    dialog->setFixedSize(client.Width(), client.Height());
    dialog->setSizeGripEnabled(false);
    GetImpl().setText = [dialog](const QString& text) { dialog->setWindowTitle(text); };
    GetImpl().getText = [dialog] { return dialog->windowTitle(); };
}

void TDialog::CreateChildren() {
    // A dialog made again after Destroy makes its own controls afresh and binds the declared
    // ones again, so each template entry has exactly one control.
    ordered_.clear();
    owned_.clear();
    std::vector<TControl*> declared;
    for (TWindow* child : GetChildren()) {
        if (auto* control = dynamic_cast<TControl*>(child))
            declared.push_back(control);
    }
    for (const TControlTemplate& entry : template_.controls) {
        auto it = std::find_if(declared.begin(), declared.end(), [&](TControl* c) { return c->GetId() == entry.id; });
        TControl* control = nullptr;
        if (it != declared.end()) {
            control = *it;
            declared.erase(it);
            const std::string windowClass = control->GetWindowClassName();
            if (entry.cls == TControlClass::Custom && !windowClass.empty() && windowClass != entry.windowClass)
                throw std::logic_error("control " + std::to_string(entry.id) + " is a " + windowClass +
                                       ", the template asks for a " + entry.windowClass);
        } else {
            owned_.push_back(MakeControlFor(this, entry));
            control = owned_.back().get();
        }
        control->BindTemplate(&entry, MapDialogRect(TRect(entry.x, entry.y, entry.x + entry.cx, entry.y + entry.cy)));
        ordered_.push_back(control);
    }
    if (!declared.empty())
        throw std::logic_error("control " + std::to_string(declared.front()->GetId()) + " is not in dialog template " +
                               std::to_string(template_.id));
    for (TControl* control : ordered_)
        control->Create();
    // Tab order follows the template.
    QWidget* previous = nullptr;
    for (TControl* control : ordered_) {
        QWidget* widget = WidgetOf(control);
        if (widget == nullptr || widget->focusPolicy() == Qt::NoFocus)
            continue;
        if (previous != nullptr)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

bool TDialog::Create() {
    ended_ = false;
    result_ = IDCANCEL;
    if (!TWindow::Create())
        return false;
    QWidget* widget = WidgetOf(this);
    widget->show();
    ActivateNow(widget);
    // The first control that takes the focus has it, as when the dialog opens.
    if (QWidget* focus = widget->focusWidget(); focus == nullptr) {
        for (TControl* control : ordered_) {
            QWidget* w = WidgetOf(control);
            if (w != nullptr && w->isEnabled() && w->focusPolicy() & Qt::TabFocus) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    }
    return true;
}

int TDialog::Execute() {
    // Modal for the run only, however it ends.
    struct ModalScope {
        bool& modal;
        explicit ModalScope(bool& m) : modal(m) { modal = true; }
        ~ModalScope() { modal = false; }
    } scope(modal_);
    if (!Create())
        return -1;
    if (const TDialogDriver& driver = GetDialogDriver()) {
        const TDialogDriver copy = driver;
        copy(*this);
        // A driver that leaves the dialog open closes it as the window's close box would.
        if (!ended_)
            Destroy(IDCANCEL);
    } else {
        WidgetOf(this)->setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        loop_ = &loop;
        if (!ended_)
            loop.exec(QEventLoop::DialogExec);
        loop_ = nullptr;
    }
    TWindow::Destroy();
    if (QWidget* owner = WidgetOf(GetParent()))
        ActivateNow(owner->window());
    return result_;
}

void TDialog::Destroy(int result) {
    ended_ = true;
    result_ = result;
    if (modal_) {
        if (loop_ != nullptr)
            static_cast<QEventLoop*>(loop_)->quit();
        return;
    }
    TWindow::Destroy();
}

void TDialog::CloseWindow(int result) {
    if (!CanClose())
        return;
    TransferData(tdGetData);
    Destroy(result);
}

void TDialog::CmOk() { CloseWindow(IDOK); }

void TDialog::CmCancel() { Destroy(IDCANCEL); }

bool TDialog::CanClose() {
    return std::all_of(ordered_.begin(), ordered_.end(), [](TControl* control) { return control->CanClose(); });
}

bool TDialog::EvCommand(int id, int notifyCode) {
    if (TWindow::EvCommand(id, notifyCode))
        return true;
    if (notifyCode != BN_CLICKED || !IsCreated())
        return false;
    if (id == IDOK) {
        CmOk();
        return true;
    }
    if (id == IDCANCEL) {
        CmCancel();
        return true;
    }
    return false;
}

TControl* TDialog::GetControl(int id) const {
    auto it = std::find_if(ordered_.begin(), ordered_.end(), [id](TControl* c) { return c->GetId() == id; });
    if (it != ordered_.end())
        return *it;
    return dynamic_cast<TControl*>(ChildWithId(id));
}

std::vector<TControl*> TDialog::GroupOf(const TControl& control) const {
    auto it = std::find(ordered_.begin(), ordered_.end(), &control);
    if (it == ordered_.end())
        return {};
    while (it != ordered_.begin() && ((*it)->GetStyle() & WS_GROUP) == 0)
        --it;
    return RunFrom(**it);
}

std::vector<TControl*> TDialog::RunFrom(const TControl& control) const {
    auto it = std::find(ordered_.begin(), ordered_.end(), &control);
    if (it == ordered_.end())
        return {};
    std::vector<TControl*> run{*it};
    for (++it; it != ordered_.end() && ((*it)->GetStyle() & WS_GROUP) == 0; ++it)
        run.push_back(*it);
    return run;
}

}  // namespace owl
