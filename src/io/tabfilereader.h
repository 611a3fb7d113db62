#pragma once
// The guitar tab definition file ("zt_tabs.lst"): chord diagrams drawn with the box characters
// of the guitar tab font. The reader turns the file into clean lines, each chord's block cut
// at the column of its nut; BuildGuitarTabDefinitions turns those lines into definitions.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "notation/guitartabdefinition.h"

namespace zt::io {

namespace iface {

// An ordered list of text lines, read once from Begin to End.
class IDataList {
public:
    using const_iterator = std::vector<std::string>::const_iterator;
    virtual const_iterator Begin() const = 0;
    virtual const_iterator End() const = 0;

protected:
    ~IDataList() = default;
};

}  // namespace iface

class TabFileReader : public iface::IDataList {
public:
    using ErrorCallback = std::function<void(const std::string&)>;

    // Reads the whole file. A first line that does not name the kind reports
    // "invalid guitar tab file " and leaves the list empty.
    TabFileReader(std::istream& in, ErrorCallback onError);

    const_iterator Begin() const override { return m_lines.begin(); }
    const_iterator End() const override { return m_lines.end(); }

private:
    void EndBlock();

    std::istream& m_in;
    std::vector<std::string> m_lines;
    ErrorCallback m_onError;
    std::vector<std::string> m_block;
    std::size_t m_cutColumn = 0;
};

}  // namespace zt::io

// The definitions of the lines, in file order.
zt::GuitarTabDefinitions BuildGuitarTabDefinitions(const zt::io::iface::IDataList& lines);

// The error callback of the start-up: a warning box "error: zt_tabs.lst " and the text.
void ReportTabFileError(const std::string& text);
