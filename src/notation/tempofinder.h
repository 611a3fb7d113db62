#pragma once
// The tempo in force at a tick.

#include <cstdint>

#include "notation/basefinder.h"

class GlobalList;

class TempoFinder : public BaseFinder {
public:
    TempoFinder(zt::IContext* context, const GlobalList* globalList);

    // The default tempo "Defaults.Tempo" before the first tempo change.
    std::uint16_t GetTempoAt(int tick);

    void Rewind() override { m_position = m_list->begin(); }
    bool FindFirst() override;
};
