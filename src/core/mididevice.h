#pragma once
// A MIDI device as the device lists and device choices name it: the device number of its
// direction (0 to n-1; -1 the MIDI mapper) and the name the device reports.

#include <cstdint>
#include <string>
#include <utility>

class MidiDevice {
public:
    MidiDevice(std::int32_t id, std::string name) : id_(id), name_(std::move(name)) {}

    std::int32_t GetId() const { return id_; }
    std::string GetName() const { return name_; }

    friend bool operator==(const MidiDevice&, const MidiDevice&) = default;

private:
    std::int32_t id_;
    std::string name_;
};

// A device choice that may have found nothing; then the device is {0, ""}.
class OptionalMidiDevice {
public:
    OptionalMidiDevice() = default;
    explicit OptionalMidiDevice(MidiDevice device) : device_(std::move(device)), hasValue_(true) {}

    bool HasValue() const { return hasValue_; }
    const MidiDevice& GetDevice() const { return device_; }

private:
    MidiDevice device_{0, {}};
    bool hasValue_ = false;
};
