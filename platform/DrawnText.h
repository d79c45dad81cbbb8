#pragma once
// The characters of a text that a canvas draws: those that show. Control characters (tabs and
// line breaks among them: a text is one line), noncharacters and unpaired surrogates are left
// out, so that a text reads the same in pixels, PDF and SVG, whose XML cannot hold them.
#include <QString>

QString DrawnText(const QString& text);
