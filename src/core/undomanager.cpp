/*
 * Keeps the counters and flags around undo recording and owns the store it hands out. Group depth
 * and enable count nest, so each change needs its opposite. A lost saved state counts as an open
 * group until ResetGroup.
 */
#include "core/undomanager.h"

#include "core/undo.h"

namespace zt {

UndoManager::UndoManager(IContext* context) : m_undo(std::make_unique<Undo>(context, this)) {}

// Defined here, where Undo is complete, because unique_ptr must be able to delete it.
UndoManager::~UndoManager() = default;

void UndoManager::ForgetContext() {
    m_undo->ForgetContext();
}

void UndoManager::BeginGroup() {
    ++m_groupDepth;
}

int UndoManager::EndGroup() {
    return --m_groupDepth;
}

void UndoManager::ResetGroup() {
    m_groupDepth = 0;
    m_savedStateLost = false;
}

bool UndoManager::IsInGroup() const {
    return m_savedStateLost || m_groupDepth != 0;
}

void UndoManager::Enable(bool on) {
    // Starts at 1: two nested pauses bring it to -1, and only the end of both makes it positive.
    m_enableCount += on ? 1 : -1;
}

bool UndoManager::IsEnabled() const {
    return m_enableCount > 0;
}

bool UndoManager::IsBusy() const {
    return m_busy;
}

void UndoManager::SetBusy(bool busy) {
    m_busy = busy;
}

void UndoManager::SetOperationNumber(int number) {
    m_operationNumber = number;
}

int UndoManager::GetOperationNumber() const {
    return m_operationNumber;
}

void UndoManager::NextOperationNumber() {
    ++m_operationNumber;
}

IUndo& UndoManager::GetUndo() {
    return *m_undo;
}

const IUndo& UndoManager::GetUndo() const {
    return *m_undo;
}

Undo& UndoManager::GetStore() {
    return *m_undo;
}

}  // namespace zt
