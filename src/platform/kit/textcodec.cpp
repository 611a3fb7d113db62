#include "platform/kit/textcodec_p.h"

#include <QStringDecoder>

namespace owl {

QString TextFromBytes(std::string_view bytes) {
    if (bytes.empty()) return {};
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = utf8.decode(view);
    if (!utf8.hasError()) return result;
    return QString::fromLatin1(view);
}

}  // namespace owl
