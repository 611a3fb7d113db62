#include "platform/kit/resource.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/kit/fonts_p.h"

namespace owl {

namespace {
template <class Table>
auto FindById(Table table, int id) -> decltype(&table[0]) {
    auto it = std::find_if(table.begin(), table.end(), [id](const auto& entry) { return entry.id == id; });
    return it == table.end() ? nullptr : &*it;
}

// Rounds a * b / c to the nearest whole number, halves away from zero.
int MulDiv(int a, int b, int c) {
    if (c == 0) return 0;
    const long long product = static_cast<long long>(a) * b;
    const long long half = (c > 0 ? c : -c) / 2;
    const long long rounded = product >= 0 ? product + half : product - half;
    return static_cast<int>(rounded / c);
}
}  // namespace

const TDialogTemplate* FindDialogTemplate(int id) {
    return FindById(res::DialogTable(), id);
}
const TMenuTemplate* FindMenuTemplate(int id) {
    return FindById(res::MenuTable(), id);
}

const TMenuTemplate* FindMenuTemplate(const std::string& name) {
    const auto table = res::MenuTable();
    auto it = std::find_if(table.begin(), table.end(),
                           [&name](const TMenuTemplate& m) { return m.name != nullptr && name == m.name; });
    return it == table.end() ? nullptr : &*it;
}
const TAcceleratorTemplate* FindAcceleratorTemplate(int id) {
    return FindById(res::AcceleratorTable(), id);
}

std::string LoadString(UINT id, int bufferSize) {
    if (bufferSize <= 1) return {};
    // Readers name a damaged record by its text, thousands of times in a badly damaged file:
    // the table is indexed once. The first entry of an id counts, as it did when searched.
    static const std::unordered_map<UINT, const char*> index = [] {
        std::unordered_map<UINT, const char*> entries;
        for (const TStringEntry& entry : res::StringTable()) entries.emplace(entry.id, entry.text);
        return entries;
    }();
    const auto found = index.find(id);
    if (found == index.end() || found->second == nullptr) return {};
    std::string text(found->second);
    if (text.size() > static_cast<std::size_t>(bufferSize - 1)) text.resize(static_cast<std::size_t>(bufferSize - 1));
    return text;
}

TSize GetDialogBaseUnits(const std::string& fontName, int pointSize) {
    const QFont font = DialogFont(fontName, pointSize);
    const QFontMetrics metrics(font);
    const QFontMetricsF exact(font);
    // The average width of the 52 letters, rounded to the nearest pixel.
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The cell height with ascent and descent each rounded up to whole pixels.
    const int height = static_cast<int>(std::ceil(exact.ascent())) + static_cast<int>(std::ceil(exact.descent()));
    return {(letters / 26 + 1) / 2, height};
}

TRect MapDialogRect(const TRect& du, const TSize& base) {
    return {MulDiv(du.left, base.cx, 4), MulDiv(du.top, base.cy, 8), MulDiv(du.right, base.cx, 4),
            MulDiv(du.bottom, base.cy, 8)};
}

}  // namespace owl
