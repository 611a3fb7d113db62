// The "Processing..." dialog: its window, texts set directly or posted from other threads,
// and texts that never reach a window.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "dlg/processdlg.h"
#include "dlg/progresswindow.h"
#include "platform/kit/dialogtester.h"

namespace {

using zt::dlg::ProcessDlg;

std::string Shown(ProcessDlg& dialog) {
    return owl::TDialogTester(dialog).Text(ProcessDlg::kTextId);
}

TEST(ProcessDlg, IsAModelessWindowThatSaysPleaseWaitAndClosesWithCancel) {
    ProcessDlg dialog(nullptr);
    ASSERT_TRUE(dialog.Create());
    EXPECT_FALSE(dialog.IsModal());
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_EQ(dialog.GetTemplateId(), 4052);
    EXPECT_EQ(owl::TDialogTester(dialog).Caption(), "Processing...");
    EXPECT_EQ(Shown(dialog), "Please wait...");
    auto* text = dialog.GetControl<owl::TStatic>(ProcessDlg::kTextId);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTextLimit(), 255);

    dialog.Destroy();
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_TRUE(dialog.IsEnded());
    EXPECT_EQ(dialog.GetResult(), IDCANCEL);
}

TEST(ProcessDlg, PostedTextsAreShownInOrderWhenTheThreadHandlesItsMessages) {
    ProcessDlg dialog(nullptr);
    dialog.Create();
    ASSERT_TRUE(dialog.PostText("Initialising..."));
    EXPECT_EQ(Shown(dialog), "Please wait...");  // nothing happens until messages are handled
    owl::TDialogTester::Pump();
    EXPECT_EQ(Shown(dialog), "Initialising...");

    // A worker reports its steps; the last one is what stays on show.
    std::thread worker([poster = dialog.GetTextPoster()] {
        for (int step = 1; step <= 200; ++step) poster("Step " + std::to_string(step));
    });
    worker.join();
    owl::TDialogTester::Pump();
    EXPECT_EQ(Shown(dialog), "Step 200");
}

TEST(ProcessDlg, TextsAreHeldToTheLimitOfTheControl) {
    ProcessDlg dialog(nullptr);
    dialog.Create();
    const std::string longText(300, 'x');
    dialog.SetProgressText(longText);
    EXPECT_EQ(Shown(dialog), std::string(255, 'x'));

    // A character of two bytes across the limit is left out whole rather than cut.
    dialog.PostText(std::string(254, 'y') + "\xC3\xA9" + "zz");
    owl::TDialogTester::Pump();
    EXPECT_EQ(Shown(dialog), std::string(254, 'y'));
}

TEST(ProcessDlg, TextsThatNeverReachAWindowAreDroppedWithIt) {
    ProcessDlg dialog(nullptr);
    EXPECT_FALSE(dialog.PostText("before the window"));

    dialog.Create();
    ASSERT_TRUE(dialog.PostText("Visual quantising..."));
    dialog.Destroy();
    EXPECT_FALSE(dialog.PostText("after the window"));
    owl::TDialogTester::Pump();
    auto* text = dialog.GetControl<owl::TStatic>(ProcessDlg::kTextId);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "Please wait...");
}

TEST(ProcessDlg, TheMessageCarriesNoTextOfItsOwn) {
    ProcessDlg dialog(nullptr);
    dialog.Create();
    // A message that did not come through the poster shows nothing and frees nothing.
    static const char* const stray = "not owned by the dialog";
    dialog.SendMessage(ProcessDlg::kSetTextMessage, 0, reinterpret_cast<LPARAM>(stray));
    EXPECT_EQ(Shown(dialog), "Please wait...");
}

TEST(ProcessDlg, APosterOutlivingTheDialogIsHarmless) {
    auto dialog = std::make_unique<ProcessDlg>(nullptr);
    dialog->Create();
    const ProcessDlg::TextPoster poster = dialog->GetTextPoster();

    std::atomic<bool> started{false};
    std::atomic<int> accepted{0};
    std::thread worker([&] {
        // Keeps reporting until the dialog has gone, as a worker whose window was closed would.
        for (int i = 0; i < 100'000; ++i) {
            if (!poster("Working " + std::to_string(i))) return;
            ++accepted;
            started = true;
        }
    });
    while (!started) std::this_thread::yield();
    dialog.reset();
    worker.join();
    EXPECT_GT(accepted.load(), 0);
    EXPECT_FALSE(poster("late"));
    owl::TDialogTester::Pump();  // the messages queued for the deleted window go nowhere
}

TEST(ProgressWindow, ShowsTheDialogWithoutAParentUntilItGoes) {
    auto window = zt::dlg::MakeProgressWindow();
    auto* progress = dynamic_cast<zt::dlg::ProgressWindow*>(window.get());
    ASSERT_NE(progress, nullptr);
    ProcessDlg& dialog = progress->GetDialog();
    EXPECT_EQ(dialog.GetParent(), nullptr);
    EXPECT_TRUE(dialog.IsCreated());
    EXPECT_TRUE(dialog.IsWindowVisible());

    window->SetText("Trimming undo list...");
    EXPECT_EQ(Shown(dialog), "Trimming undo list...");

    // Pumping handles what is waiting, such as a text posted by a worker.
    dialog.PostText("Almost done");
    window->PumpMessages();
    EXPECT_EQ(Shown(dialog), "Almost done");

    const ProcessDlg::TextPoster poster = dialog.GetTextPoster();
    window.reset();
    EXPECT_FALSE(poster("after the window"));
}

}  // namespace
