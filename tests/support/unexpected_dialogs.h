#pragma once
// A modal dialog, message box, common dialog or user dialog of the model that no test
// expected would wait for a person for ever; these fail the test and cancel instead. Tests
// install their own drivers over them.

namespace zt::test {

// The platform's dialog, message-box and common-dialog hooks.
void InstallUnexpectedPlatformDrivers();
// The model's user dialogs (until a test installs its own).
void InstallUnexpectedUserDialogs();

}  // namespace zt::test
