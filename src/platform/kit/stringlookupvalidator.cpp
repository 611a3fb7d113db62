/*
 * Accepts an input only when the owned list contains it exactly, letter case included. A null list
 * is replaced by an empty one, so Lookup and GetStrings can dereference m_strings unchecked; an
 * empty list accepts nothing.
 */
#include "platform/kit/stringlookupvalidator.h"

namespace owl {

TStringLookupValidator::TStringLookupValidator(std::unique_ptr<TSortedStringArray> strings)
    : m_strings(strings ? std::move(strings) : std::make_unique<TSortedStringArray>()) {}

void TStringLookupValidator::NewStringList(std::unique_ptr<TSortedStringArray> strings) {
    m_strings = strings ? std::move(strings) : std::make_unique<TSortedStringArray>();
}

bool TStringLookupValidator::Lookup(const std::string& input) {
    return m_strings->Contains(input);
}

void TStringLookupValidator::Error(TWindow* owner) {
    if (owner != nullptr) owner->MessageBox("Input is not in the list of valid values", {}, MB_ICONEXCLAMATION | MB_OK);
}

}  // namespace owl
