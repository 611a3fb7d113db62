/*
 * Reads chord diagrams in two passes. TabFileReader does all its reading in the constructor: it
 * drops blank lines and comments, gathers the lines of a chord into a block and cuts the block at
 * its nut's column. BuildGuitarTabDefinitions then walks the cleaned lines with a small state
 * machine, and relies on the cut because it recognises a line by its first character.
 */
#include "io/tabfilereader.h"

#include <algorithm>
#include <cctype>
#include <istream>

#include "core/helpers.h"
#include "core/resourceids.h"
#include "platform/dialogs/messagebox.h"
#include "platform/kit/resource.h"
#include "platform/kit/textcompare.h"

namespace zt::io {

namespace {

constexpr const char* kTitle = "Zentavo Guitar Tab File";
constexpr const char* kBlanks = " \t";

}  // namespace

TabFileReader::TabFileReader(std::istream& in, ErrorCallback onError) : m_in(in), m_onError(std::move(onError)) {
    std::string line;
    std::getline(m_in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!owl::EqualIgnoringCase(line, kTitle)) {
        if (m_onError) m_onError("invalid guitar tab file ");
        return;
    }
    while (std::getline(m_in, line)) {
        // Blanks, tabs and a Windows line end's carriage return at the end mean nothing.
        line = TrimRightCopy(line, " \t\r");
        const auto first = line.find_first_not_of(kBlanks);
        if (first == std::string::npos || line[first] == ';') continue;
        // A bracket starts the next chord, so the lines gathered so far are cut with their own
        // column before this line can change anything.
        if (line[first] == '[') EndBlock();
        // The nut comes after the name and marks, so the column is known too late to cut lines as
        // they are read; they wait in m_block.
        if (line[first] == GuitarTabDefinition::kNut) m_cutColumn = first;
        m_block.push_back(std::move(line));
    }
    EndBlock();
}

void TabFileReader::EndBlock() {
    // A line that ends left of the cut column has nothing in the diagram; kept, it would count
    // as a grid row.
    for (auto& line : m_block) {
        // With the nut at column 4, "    [C]" becomes "[C]". What is kept has at least one
        // character, so the list holds no empty lines.
        if (line.size() > m_cutColumn) m_lines.push_back(line.substr(m_cutColumn));
    }
    m_block.clear();
}

}  // namespace zt::io

zt::GuitarTabDefinitions BuildGuitarTabDefinitions(const zt::io::iface::IDataList& lines) {
    using zt::GuitarTabDefinition;
    enum State { kName = 0, kNut = 1, kMarks = 2, kGlyph = 3, kFirstRow = 4, kRows = 5 };

    zt::GuitarTabDefinitions result;
    std::shared_ptr<GuitarTabDefinition> current;
    int state = kName;
    std::string name, glyph, marks, nut;
    // Which of name and nut the block has given; complete once its definition is made.
    bool nameSeen = false, nutSeen = false, complete = false;

    for (auto it = lines.Begin(); it != lines.End(); ++it) {
        const std::string& line = *it;
        const char first = line.empty() ? '\0' : line.front();
        // The first character outranks the expected order, so a nut line directly after the name
        // or glyph is still taken as the nut. Other lines are read by their position in the block.
        if (first == '[')
            state = kName;
        else if (first == GuitarTabDefinition::kNut)
            state = kNut;
        else if (first == 'x' || first == 'o' || first == '*' || first == '.')
            state = kMarks;

        switch (state) {
        case kName:
            name = line.substr(1);
            if (!name.empty() && name.back() == ']') name.pop_back();
            // The marks line is optional; without this, a chord lacking one would take over the
            // marks of the chord before it.
            marks.clear();
            nameSeen = true;
            nutSeen = complete = false;
            state = kGlyph;
            break;
        case kGlyph:
            glyph = line;
            state = kMarks;
            break;
        case kMarks:
            marks = line;
            state = kNut;
            break;
        case kNut:
            if (first == GuitarTabDefinition::kNut) {
                nut = line;
                nutSeen = true;
                state = kFirstRow;
            }
            break;
        default:
            // Rows are added after the definition went into result; both share the object, so the
            // stored one grows. Rows that follow a nut before any name have no definition and are
            // dropped.
            if (current) current->ParseGridRow(line);
            state = kRows;
            break;
        }
        // The complete flag keeps a block to one definition, even though this test runs again
        // after each row.
        if (nameSeen && nutSeen && !complete) {
            current = std::make_shared<GuitarTabDefinition>(name, glyph, marks, nut);
            result.push_back(current);
            complete = true;
        }
    }
    return result;
}

void ReportTabFileError(const std::string& text) {
    MessageBox(nullptr, "error: zt_tabs.lst " + text, owl::LoadString(zt::ids::kProductNameString),
               MB_OK | MB_ICONWARNING);
}
