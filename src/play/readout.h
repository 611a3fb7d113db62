#pragma once
// The time readout of the play window: a position as bar:beat:tick. When it loses the focus
// while a record strip edits through it, a typed whole number goes to that strip.

#include "platform/kit/edit.h"

namespace zt {
class IContext;
}

class PlayWindow;

class CZTReadoutWnd : public owl::TEdit {
public:
    static constexpr int kId = 3000;

    CZTReadoutWnd(PlayWindow* parent, zt::IContext* context);

    // Tick -1 shows nothing new.
    void ShowTick(int tick);
    void ShowPlayFrom();
    void EvKillFocus(owl::TWindow* gainsFocus) override;

private:
    PlayWindow* m_playWindow;
    zt::IContext* m_context;
};
