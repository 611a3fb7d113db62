#pragma once
// A MIDI device as the device lists and device choices name it: the device number of its
// direction (0 to n-1; -1 the MIDI mapper) and the name the device reports.

#include <cstdint>
#include <string>
#include <utility>

class MidiDevice {
public:
    MidiDevice(std::int32_t id, std::string name) : m_id(id), m_name(std::move(name)) {}

    std::int32_t GetId() const { return m_id; }
    std::string GetName() const { return m_name; }

    friend bool operator==(const MidiDevice&, const MidiDevice&) = default;

private:
    std::int32_t m_id;
    std::string m_name;
};

// A device choice that may have found nothing; then the device is {0, ""}.
class OptionalMidiDevice {
public:
    OptionalMidiDevice() = default;
    explicit OptionalMidiDevice(MidiDevice device) : m_device(std::move(device)), m_hasValue(true) {}

    bool HasValue() const { return m_hasValue; }
    const MidiDevice& GetDevice() const { return m_device; }

private:
    MidiDevice m_device{0, {}};
    bool m_hasValue = false;
};
