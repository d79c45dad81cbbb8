#include "Colors.h"

#include <QByteArray>
#include <QMetaEnum>

namespace Vcl {

namespace {

int Red(TColor c) { return int(c) & 0xFF; }
int Green(TColor c) { return (int(c) >> 8) & 0xFF; }
int Blue(TColor c) { return (int(c) >> 16) & 0xFF; }

TColor FromChannels(int red, int green, int blue)
{
    return static_cast<TColor>(red | (green << 8) | (blue << 16));
}

} // namespace

QColor ToQColor(TColor color) { return QColor(Red(color), Green(color), Blue(color)); }

QRgb ToRgb(TColor color) { return qRgb(Red(color), Green(color), Blue(color)); }

TColor FromRgb(QRgb rgb) { return FromChannels(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

// Identifiers compare case-insensitively, as the class library's form reader does.
std::optional<TColor> ColorFromIdent(std::string_view ident)
{
    const QMetaEnum colors = QMetaEnum::fromType<TColor>();
    const QByteArray wanted(ident.data(), qsizetype(ident.size()));
    for (int i = 0; i < colors.keyCount(); ++i) {
        if (wanted.compare(colors.key(i), Qt::CaseInsensitive) == 0)
            return static_cast<TColor>(colors.value(i));
    }
    return std::nullopt;
}

} // namespace Vcl
