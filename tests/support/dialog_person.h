#pragma once
// A person answering the modal dialogs shown while the returned scope lives: the n-th dialog
// gets the n-th step and any further one the last step; each is counted in shown, and a
// dialog that a step left open is cancelled. With an expected template id every dialog must
// be that one. Or, where a test closes each dialog itself, a driver that runs its actions on
// every dialog shown.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kit/dialog.h"
#include "platform/kit/dialogdriver.h"
#include "platform/kit/dialogtester.h"

namespace zt::test {

using DialogStep = std::function<void(owl::TDialog&, owl::TDialogTester&)>;

inline owl::TDialogDriverScope AnswerDialogs(int& shown, std::vector<DialogStep> steps, int expectedId = 0) {
    return owl::TDialogDriverScope([&shown, steps = std::move(steps), expectedId](owl::TDialog& d) {
        owl::TDialogTester t(d);
        if (expectedId != 0) {
            EXPECT_EQ(d.GetTemplateId(), expectedId);
        }
        const auto index = static_cast<std::size_t>(shown++);
        if (!steps.empty()) steps[std::min(index, steps.size() - 1)](d, t);
        if (!d.IsEnded()) t.Press(IDCANCEL);
    });
}

// Runs the person's actions on each dialog shown, which must be the one of the template id,
// counting the dialogs in shown; what closes the dialog is the actions' business.
inline owl::TDialogDriver ActOnDialog(int& shown, int expectedId, std::function<void(owl::TDialogTester&)> actions) {
    return [&shown, expectedId, actions = std::move(actions)](owl::TDialog& dialog) {
        ++shown;
        EXPECT_EQ(dialog.GetTemplateId(), expectedId);
        owl::TDialogTester t(dialog);
        actions(t);
    };
}

}  // namespace zt::test
