#pragma once
// The application object's services for a program's windows: the modal message box
// with the class library's button and icon flags, and the default error display.

#include <QString>

#include <exception>
#include <functional>
#include <memory>

class QMessageBox;

namespace Vcl {

// The flags and results keep the values of the Windows API; only those the programs use.
// Buttons: one of these...
constexpr int MB_OK = 0x00;
constexpr int MB_OKCANCEL = 0x01;
// ...combined with the error icon or none.
constexpr int MB_ICONERROR = 0x10;

// The button that closed a message box.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

using MessageBoxFunction = std::function<int(const QString& text, const QString& caption, int flags)>;

// The box that MessageBox shows, for `flags` as above; not yet shown.
std::unique_ptr<QMessageBox> CreateMessageBox(const QString& text, const QString& caption, int flags);
// Shows that box modally and returns the button pressed; Escape answers Cancel where
// there is one, else the only button.
int ModalMessageBox(const QString& text, const QString& caption, int flags);

class TApplication {
public:
    // Modal message box; returns IDOK or IDCANCEL.
    int MessageBox(const QString& text, const QString& caption, int flags);

    // The default error display: the message, ended with a full stop, in an error box
    // with OK and the application's title as caption.
    void ShowException(const std::exception& error);

    // Runs an event handler as the message loop does: an exception that escapes it is
    // shown by ShowException and the program goes on. No exception passes into Qt.
    void CallHandler(const std::function<void()>& handler);

    // The application's title: Qt's display name, which defaults to the program's name.
    QString Title() const;

    // What MessageBox shows; tests answer in place of a user.
    MessageBoxFunction ShowMessageBox = ModalMessageBox;
};

extern TApplication* Application;

} // namespace Vcl
