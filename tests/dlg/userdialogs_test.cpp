// The model's user dialogs on the platform layer: what a person sees of each request, and
// the progress window of a long undo trimming.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/context.h"
#include "core/userdialogs.h"
#include "dlg/processdlg.h"
#include "dlg/progresswindow.h"
#include "dlg/userdialogs.h"
#include "dlg/warningdlg.h"
#include "platform/dialogs/messagebox.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"
#include "platform/kit/window.h"
#include "support/config_text.h"
#include "support/model_fakes.h"

using namespace zt::test;
using ::testing::ElementsAre;

namespace {

// The real dialogs over the context's main window, installed for the test.
class UserDialogsTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared, so m_dialogs is already built when
    // its address is installed here. The call returns the dialogs installed before, which the
    // destructor needs.
    UserDialogsTest() : m_previous(zt::SetUserDialogs(&m_dialogs)) {}
    // The former dialogs go back before the members are destroyed, so the global setting does not
    // keep pointing at m_dialogs after the test.
    ~UserDialogsTest() override { zt::SetUserDialogs(m_previous); }

    // The context must come before m_dialogs, which is given its address. It therefore also
    // outlives the dialogs.
    zt::Context m_context{nullptr, ConfigFromText("")};
    zt::dlg::UserDialogs m_dialogs{&m_context};
    zt::IUserDialogs* m_previous;
};

// Answers the warning dialog with OK and keeps the captions it showed and the windows it
// stood over.
owl::TDialogDriver KeepCaption(std::vector<std::string>& captions, std::vector<owl::TWindow*>* owners = nullptr) {
    // The driver holds a reference to captions and a copy of the owners pointer, so both vectors
    // must outlive the scope that uses it. Owners are recorded only when a vector was given.
    return [&captions, owners](owl::TDialog& d) {
        owl::TDialogTester t(d);
        EXPECT_EQ(d.GetTemplateId(), zt::dlg::WarningDlg::kResourceId);
        captions.push_back(t.Caption());
        if (owners) owners->push_back(d.GetParent());
        t.Press(IDOK);
    };
}

TEST_F(UserDialogsTest, AWarningTakesTheMainWindowsCaptionUnlessGivenOneAndStandsOverIt) {
    std::vector<std::string> captions;
    std::vector<owl::TWindow*> owners;
    owl::TDialogDriverScope driver(KeepCaption(captions, &owners));
    bool dontShow = false;
    // No main window is set yet, so this warning has a null parent and keeps the caption
    // "Zentavo". The three warnings after it stand over mainWindow.
    EXPECT_TRUE(zt::UserDialogs().ShowWarning("Track \"Piano\" set current.", std::nullopt, dontShow));
    owl::TWindow mainWindow(nullptr, "Zentavo - a.ztw");
    m_context.SetMainWindowHandle(&mainWindow);
    EXPECT_TRUE(zt::UserDialogs().ShowWarning("Track \"Piano\" set current.", std::nullopt, dontShow));
    EXPECT_TRUE(zt::UserDialogs().ShowWarning("Tie anyway?", std::string("Song"), dontShow));
    // This call names no dialogs, yet it ends up in the installed ones: its caption and owner are
    // the fourth entries in the lists below.
    EXPECT_TRUE(zt::ShowOptionalWarning(m_context, zt::setting::kWarningsCreateTrack, "New track \"Piano\" created."));
    // The handle is cleared by hand because mainWindow is local to the test, while the context
    // lives on in the fixture.
    m_context.SetMainWindowHandle(nullptr);
    EXPECT_THAT(captions, ElementsAre("Zentavo", "Zentavo - a.ztw", "Song", "Zentavo - a.ztw"))
        << "no main window: the dialog's own caption";
    EXPECT_THAT(owners, ElementsAre(nullptr, &mainWindow, &mainWindow, &mainWindow));
    // The driver presses OK without ticking anything, so the flag must come back unchanged from
    // all the calls that received it.
    EXPECT_FALSE(dontShow);
}

TEST_F(UserDialogsTest, MessageBoxesShowTheTextUnderTheProductNameOverTheMainWindow) {
    owl::TWindow mainWindow(nullptr, "Zentavo - a.ztw");
    m_context.SetMainWindowHandle(&mainWindow);
    std::vector<owl::TMessageBoxRequest> shown;
    owl::TMessageBoxDriverScope driver([&shown](const owl::TMessageBoxRequest& box) {
        shown.push_back(box);
        // MB_OK is zero, so testing for the MB_YESNO bit tells a question from a plain message.
        // The question gets IDNO, which AskYesNo must turn into false.
        return box.style & MB_YESNO ? IDNO : IDOK;
    });
    EXPECT_EQ(zt::UserDialogs().ShowMessage(341, MB_OK), IDOK);
    EXPECT_EQ(zt::UserDialogs().ShowMessageText("MIDI in device set to Keys.", MB_OK), IDOK);
    EXPECT_FALSE(zt::UserDialogs().AskYesNo(341));
    m_context.SetMainWindowHandle(nullptr);
    ASSERT_EQ(shown.size(), 3u);
    // ShowMessage receives only an id and no values, so the text appears with its %s still in
    // place.
    EXPECT_EQ(shown[0].text, "Track \"%s\" set current.");
    EXPECT_EQ(shown[0].owner, &mainWindow);
    EXPECT_EQ(shown[1].text, "MIDI in device set to Keys.");
    EXPECT_EQ(shown[1].owner, &mainWindow);
    EXPECT_EQ(shown[2].style, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
    EXPECT_EQ(shown[2].owner, &mainWindow);
    for (const auto& box : shown) EXPECT_EQ(box.caption, "Zentavo");
}

// Fills the list with operations of one marker and `changes` changed records each.
void FillOperations(Undo& store, const std::shared_ptr<zt::IUndoable>& object, int operations, int changes) {
    // Each operation adds one marker, made with two null objects and a description, followed by
    // its change records. Five operations of five changes make 5 + 25 = 30 records.
    for (int op = 0; op < operations; ++op) {
        store.Add(nullptr, nullptr, std::to_string(op).insert(0, "Op "));
        for (int i = 0; i < changes; ++i) store.Add(object, object, "");
    }
}

// Passes everything on to the window the store makes by default, and notes what a person
// would see of it each time the trimming lets the window live.
class WatchedWindow : public zt::IProgressWindow {
public:
    // The notes are kept outside the window because the window is gone once trimming ends. The
    // poster is kept for the same reason: the test calls it afterwards.
    struct Seen {
        int made = 0;
        int templateId = 0;
        bool parentless = false;
        std::vector<std::string> textsAtPumps;
        int visibleAtPumps = 0;
        zt::dlg::ProcessDlg::TextPoster poster;
    };
    // The order of the members matters: m_window takes over the pointer first, and m_dialog is
    // then found through m_window, since the parameter is empty by then. The cast is to a
    // reference, so a window of another type throws instead of giving null.
    WatchedWindow(std::unique_ptr<zt::IProgressWindow> window, Seen& seen)
        : m_window(std::move(window)),
          m_dialog(dynamic_cast<zt::dlg::ProgressWindow&>(*m_window).GetDialog()),
          m_seen(seen) {
        ++m_seen.made;
        m_seen.templateId = m_dialog.GetTemplateId();
        m_seen.parentless = m_dialog.GetParent() == nullptr;
        m_seen.poster = m_dialog.GetTextPoster();
    }
    void SetText(const std::string& text) override { m_window->SetText(text); }
    // The real pump runs first, so the text and the visibility noted are those after the waiting
    // messages were handled.
    void PumpMessages() override {
        m_window->PumpMessages();
        m_seen.textsAtPumps.push_back(owl::TDialogTester(m_dialog).Text(zt::dlg::ProcessDlg::kTextId));
        if (m_dialog.IsWindowVisible()) ++m_seen.visibleAtPumps;
    }

private:
    std::unique_ptr<zt::IProgressWindow> m_window;
    zt::dlg::ProcessDlg& m_dialog;
    Seen& m_seen;
};

TEST(UndoTrimmingWindowTest, TheProcessingDialogShowsWhileTrimmingAndClosesAfter) {
    ModelWorld world;
    auto object = world.Make({});
    zt::Context context(nullptr, ConfigFromText("Preferences\n{\n    ShowUndoTrim true\n}\n"));
    zt::UndoManager manager(&context);
    Undo& store = manager.GetStore();
    // The standard maker is fetched before it is replaced, since the replacement calls it to get
    // the real window. If it returns null, null is passed on and nothing is watched.
    const zt::ProgressWindowMaker standard = store.GetProgressWindowMaker();
    ASSERT_TRUE(standard);
    WatchedWindow::Seen seen;
    store.SetProgressWindowMaker([&] {
        auto window = standard();
        return window ? std::make_unique<WatchedWindow>(std::move(window), seen) : nullptr;
    });
    store.SetLimit(10);
    FillOperations(store, object, 5, 5);  // 30 records under 5 markers: not yet
    EXPECT_EQ(seen.made, 0);
    FillOperations(store, object, 1, 0);  // the 6th marker: excess 21, then up to "Op 4"
    // The 6th marker makes 31 records, 21 over the limit of 10. Operations start at records 0, 6,
    // 12, 18, 24 and 30, so removal runs on past 21 to the next start at 24. That leaves 31 - 24 =
    // 7: the marker "Op 4", its five changes and "Op 5".
    EXPECT_EQ(store.GetUndoCount(), 7);
    EXPECT_EQ(store.GetUndoList().front().GetDescription(), "Op 4");
    EXPECT_EQ(seen.made, 1);
    EXPECT_EQ(seen.templateId, zt::dlg::ProcessDlg::kResourceId);
    EXPECT_TRUE(seen.parentless);
    ASSERT_EQ(seen.textsAtPumps.size(), 24u);  // one pump per removal
    for (const auto& text : seen.textsAtPumps) EXPECT_EQ(text, "Trimming undo list...");
    EXPECT_EQ(seen.visibleAtPumps, 24);
    ASSERT_TRUE(seen.poster);
    // The poster outlives its dialog and must answer false then, so a late caller can tell that
    // its text went nowhere.
    EXPECT_FALSE(seen.poster("after trimming"));  // the window went with the trimming
}

}  // namespace
