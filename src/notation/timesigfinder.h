#pragma once
// The time signature in force at a tick.

#include "notation/basefinder.h"

class GlobalList;

class TimeSigFinder : public BaseFinder {
public:
    TimeSigFinder(zt::IContext* context, const GlobalList* globalList);

    void Rewind() override { m_position = m_list->begin(); }
    bool FindFirst() override;
};
