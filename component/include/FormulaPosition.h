#pragma once
// Ferrorpos counts bytes of the formula's 8-bit (UTF-8) text; a text box counts
// characters. This maps the one to the other.
#include <QByteArray>

namespace Surflix {
// The character index at which the byte `bytePosition` of `utf8` begins; past the end
// of the text it goes on counting one character per byte.
int CharacterIndexOfByte(const QByteArray& utf8, int bytePosition);
} // namespace Surflix
