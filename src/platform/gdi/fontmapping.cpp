#include "platform/gdi/fontmapping_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextLayout>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/gdi/musicfonts.h"
#include "platform/kit/textcodec_p.h"

namespace owl::gdi {

namespace {

constexpr FaceSubstitute kSubstitutes[] = {
    {"Times New Roman", "Liberation Serif"}, {"Times", "Liberation Serif"},       {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},        {"MS Shell Dlg", "Liberation Sans"}, {"MS Shell Dlg 2", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},    {"Small Fonts", "Liberation Sans"},  {"Tahoma", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},      {"Courier", "Liberation Mono"},
};

// The em of a font with no height given (logical units).
constexpr int kDefaultEm = 12;

QString FamilyForPitchAndFamily(BYTE pitchAndFamily) {
    const int family = pitchAndFamily & 0xF0;
    if (family == FF_ROMAN) return QStringLiteral("Liberation Serif");
    if (family == FF_MODERN || (pitchAndFamily & 0x03) == FIXED_PITCH) return QStringLiteral("Liberation Mono");
    return QStringLiteral("Liberation Sans");
}

}  // namespace

std::span<const FaceSubstitute> FaceSubstitutes() {
    return kSubstitutes;
}

QString ResolveFamily(const LOGFONTA& description) {
    const QString face = QString::fromLatin1(description.lfFaceName).trimmed();
    if (face.isEmpty()) return FamilyForPitchAndFamily(description.lfPitchAndFamily);
    for (const auto& substitute : kSubstitutes) {
        if (face.compare(QLatin1String(substitute.face), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(substitute.family);
    }
    return face;
}

QFont MakeFont(const LOGFONTA& description) {
    RegisterMusicFonts();
    QFont font(ResolveFamily(description));
    // Layout is measured in logical units at every zoom: unhinted, unkerned advances keep text
    // extents the same whatever the device, as the drawing code expects.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    QFont::StyleStrategy strategy = QFont::PreferOutline;
    if (IsSymbolFont(description)) strategy = QFont::StyleStrategy(strategy | QFont::NoFontMerging);
    if (description.lfQuality == NONANTIALIASED_QUALITY) strategy = QFont::StyleStrategy(strategy | QFont::NoAntialias);
    font.setStyleStrategy(strategy);
    if (description.lfWeight > 0) font.setWeight(QFont::Weight(std::clamp<int>(description.lfWeight, 1, 1000)));
    font.setItalic(description.lfItalic != 0);
    font.setUnderline(description.lfUnderline != 0);
    font.setStrikeOut(description.lfStrikeOut != 0);

    double em = kDefaultEm;
    if (description.lfHeight < 0) {
        em = -static_cast<double>(description.lfHeight);
    } else if (description.lfHeight > 0) {
        // A cell height: scale the em so that ascent + descent come to the height.
        font.setPixelSize(1000);
        const QFontMetricsF metrics(font);
        const double cell = metrics.ascent() + metrics.descent();
        em = cell > 0 ? description.lfHeight * 1000.0 / cell : description.lfHeight;
    }
    // A stored height can be anything; keep the size to what a font engine can render.
    constexpr double kLargestEm = 10000;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::min(em, kLargestEm)))));

    if (description.lfWidth > 0) {
        const QFontMetricsF metrics(font);
        const double natural = metrics.averageCharWidth();
        if (natural > 0)
            font.setStretch(std::clamp(static_cast<int>(std::lround(description.lfWidth * 100.0 / natural)), 1, 4000));
    }
    return font;
}

namespace {

// The description with the bytes after the face name's end cleared, so that two equal
// descriptions are equal keys.
LOGFONTA Normalised(const LOGFONTA& description) {
    LOGFONTA key = description;
    const size_t faceLength = strnlen(key.lfFaceName, LF_FACESIZE);
    std::memset(key.lfFaceName + faceLength, 0, LF_FACESIZE - faceLength);
    return key;
}

std::string KeyOf(const LOGFONTA& normalised) {
    return std::string(reinterpret_cast<const char*>(&normalised), sizeof normalised);
}

}  // namespace

std::shared_ptr<const ResolvedFont> ResolveFont(const LOGFONTA& description) {
    // Enough for the fonts of a page; the cache starts again when it is full.
    constexpr size_t kCapacity = 64;
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const ResolvedFont>> cache;
    const LOGFONTA key = Normalised(description);
    const std::string bytes = KeyOf(key);
    std::lock_guard lock(mutex);
    if (auto it = cache.find(bytes); it != cache.end()) return it->second;
    if (cache.size() >= kCapacity) cache.clear();
    const QFont font = MakeFont(key);
    auto resolved = std::make_shared<const ResolvedFont>(ResolvedFont{font, QFontMetricsF(font)});
    cache.emplace(bytes, resolved);
    return resolved;
}

std::shared_ptr<const ShapedText> ShapeText(const LOGFONTA& description, const char* text, int length) {
    // Enough for the glyphs and words of a page; the cache starts again when it is full.
    constexpr size_t kCapacity = 4096;
    static std::mutex mutex;
    static std::unordered_map<std::string, std::shared_ptr<const ShapedText>> cache;
    // The whole description is in the key: any change of face, size, weight or charset
    // measures again.
    std::string key = KeyOf(Normalised(description));
    if (text && length > 0) key.append(text, static_cast<size_t>(length));
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    auto shaped = std::make_shared<ShapedText>();
    shaped->resolved = ResolveFont(description);
    shaped->text = DecodeText(text, length, IsSymbolFont(description), IsMusicFace(description));
    const QFontMetricsF& metrics = shaped->resolved->metrics;
    shaped->advances.reserve(static_cast<size_t>(shaped->text.size()));
    for (const QChar c : std::as_const(shaped->text)) {
        shaped->advances.push_back(metrics.horizontalAdvance(c));
        shaped->width += shaped->advances.back();
    }
    if (IsSymbolFont(description) && !shaped->text.isEmpty()) {
        // Only symbols are drawn by their ink; measuring it costs more than the text's drawing.
        shaped->ink = metrics.boundingRect(shaped->text);
        QTextLayout layout(shaped->text, shaped->resolved->font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (line.isValid()) {
            const auto runs = line.glyphRuns();
            // From the baseline's start, as a text drawn at a point.
            for (QGlyphRun run : runs) {
                auto positions = run.positions();
                for (auto& p : positions) p.ry() -= line.ascent();
                run.setPositions(positions);
                shaped->glyphs.push_back(run);
            }
        }
    }
    std::lock_guard lock(mutex);
    if (cache.size() >= kCapacity) cache.clear();
    return cache.emplace(std::move(key), std::move(shaped)).first->second;
}

bool IsMusicFace(const LOGFONTA& description) {
    const QString face = QString::fromLatin1(description.lfFaceName).trimmed();
    return face.compare(QLatin1String("ZTW Symbols"), Qt::CaseInsensitive) == 0 ||
           face.compare(QLatin1String("ZTW Guitar Tabs"), Qt::CaseInsensitive) == 0;
}

QString DecodeText(const char* text, int length, bool symbolFont, bool musicFont) {
    if (!text || length <= 0) return {};
    if (musicFont && !symbolFont) return QString::fromLatin1(text, length);
    if (symbolFont) {
        QString result(length, Qt::Uninitialized);
        for (int i = 0; i < length; ++i) result[i] = QChar(char16_t(0xF000 + static_cast<unsigned char>(text[i])));
        return result;
    }
    return TextFromBytes(std::string_view(text, static_cast<std::size_t>(length)));
}

}  // namespace owl::gdi

namespace owl {

namespace {
const char* const kFontFiles[] = {"ZTWSymbols.otf", "ZTWGuitarTabs.otf"};

bool HoldsFonts(const QString& folder) {
    for (const char* file : kFontFiles) {
        if (!QFileInfo::exists(folder + QLatin1Char('/') + QLatin1String(file))) return false;
    }
    return true;
}
}  // namespace

std::string MusicFontFolder() {
    if (const char* folder = std::getenv("ZT_FONT_DIR"); folder && *folder) return folder;
    if (QCoreApplication::instance()) {
        const QString installed =
            QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/zentavo/fonts"));
        if (HoldsFonts(installed)) return QDir::cleanPath(installed).toStdString();
    }
    return std::string(ZT_BINARY_DIR) + "/fonts";
}

bool RegisterMusicFonts() {
    static std::mutex mutex;
    static bool attempted = false;
    static bool loaded = false;
    std::lock_guard lock(mutex);
    if (attempted) return loaded;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
    const QString folder = QString::fromStdString(MusicFontFolder());
    bool all = true;
    for (const char* file : kFontFiles) {
        if (QFontDatabase::addApplicationFont(folder + QLatin1Char('/') + QLatin1String(file)) < 0) all = false;
    }
    if (!all) qWarning("The music fonts could not be loaded from %s", qPrintable(folder));
    // Once tried, never again: adding a font twice would make two faces of one family.
    attempted = true;
    loaded = all;
    return loaded;
}

}  // namespace owl
