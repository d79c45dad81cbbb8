#pragma once
// Colours as the class library stores them: 0x00BBGGRR, red in the low byte.

#include <QColor>
#include <QObject>

#include <optional>
#include <string_view>

namespace Vcl {
Q_NAMESPACE

// Fixed 32-bit underlying type: any 24-bit RGB value is a valid TColor, the named
// ones are merely those a form description can store by identifier.
enum TColor : int {
    clBlack = 0x000000,
    clMaroon = 0x000080,
    clGreen = 0x008000,
    clOlive = 0x008080,
    clNavy = 0x800000,
    clPurple = 0x800080,
    clTeal = 0x808000,
    clGray = 0x808080,
    clSilver = 0xC0C0C0,
    clRed = 0x0000FF,
    clLime = 0x00FF00,
    clYellow = 0x00FFFF,
    clBlue = 0xFF0000,
    clFuchsia = 0xFF00FF,
    clAqua = 0xFFFF00,
    clWhite = 0xFFFFFF
};
Q_ENUM_NS(TColor)

QColor ToQColor(TColor color);
// Opaque 0xFFRRGGBB, the layout of a Format_RGB32 pixel.
QRgb ToRgb(TColor color);
TColor FromRgb(QRgb rgb);
// "clRed" -> clRed; nullopt for an unknown identifier.
std::optional<TColor> ColorFromIdent(std::string_view ident);

} // namespace Vcl

// The colour type, a name of programs' own; its colours are Vcl::clRed or Vcl::TColor::clRed.
using Vcl::TColor;
