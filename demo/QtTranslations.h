#pragma once
// Qt's own texts (the labels and buttons of the standard file dialogs and message boxes)
// in the user's language, as Qt programs show them; the window's own texts are fixed.
#include <QLocale>
#include <QTranslator>

#include <memory>

// Installs Qt's translation for the locale, if the system has one. The translation stays
// installed as long as the returned translator lives; null when there is none to install.
std::unique_ptr<QTranslator> InstallQtTranslations(const QLocale& locale = QLocale());
