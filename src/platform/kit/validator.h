#pragma once
// Validators check what the user types into an edit (or a combo box's edit): a partial-input
// test on every keystroke, a finished-text test before the dialog closes, an error report
// when that test fails, and an optional data transfer in place of the text.

#include <cstdint>
#include <string>
#include <variant>

#include "platform/kit/window.h"

namespace owl {

// Validator options.
constexpr UINT voFill = 0x0001;      // fill in literal characters while typing
constexpr UINT voTransfer = 0x0002;  // the validator moves the control's data itself
constexpr UINT voOnAppend = 0x0004;  // test partial input only when typing at the end
constexpr UINT voReserved = 0x00F8;

// The value a transferring validator moves between the text and the record.
using TValidatorData = std::variant<std::monostate, std::int32_t, double, std::string>;

class TValidator {
public:
    TValidator() = default;
    virtual ~TValidator() = default;

    // Tells the user that the finished text is not valid; owner is the window to show over.
    virtual void Error(TWindow* owner);
    // Whether input may still become valid as it is typed; may complete it when filling.
    virtual bool IsValidInput(std::string& input, bool suppressFill);
    // Whether the finished text is valid.
    virtual bool IsValid(const std::string& input);
    // With voTransfer: moves the value between text and data in the given direction and
    // returns the data size in bytes; 0 when the validator does not transfer.
    virtual std::size_t Transfer(std::string& text, TValidatorData& data, TTransferDirection direction);

    // IsValid, and the error report when it fails.
    bool Valid(const std::string& input, TWindow* owner = nullptr);

    bool HasOption(UINT option) const { return (m_options & option) != 0; }
    void SetOption(UINT option) { m_options |= option; }
    void UnsetOption(UINT option) { m_options &= ~option; }
    UINT GetOptions() const { return m_options; }

private:
    UINT m_options = 0;
};

}  // namespace owl
