#include "Application.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace Vcl {

namespace {

TApplication applicationInstance;

constexpr int buttonMask = 0x0F;
constexpr int iconMask = 0xF0;

QMessageBox::StandardButtons ButtonsOf(int flags)
{
    switch (flags & buttonMask) {
    case MB_OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconOf(int flags)
{
    switch (flags & iconMask) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    default:
        return QMessageBox::NoIcon;
    }
}

int ResultOf(int button)
{
    return button == QMessageBox::Ok ? IDOK : IDCANCEL;
}

} // namespace

TApplication* Application = &applicationInstance;

std::unique_ptr<QMessageBox> CreateMessageBox(const QString& text, const QString& caption, int flags)
{
    return std::make_unique<QMessageBox>(IconOf(flags), caption, text, ButtonsOf(flags));
}

int ModalMessageBox(const QString& text, const QString& caption, int flags)
{
    const auto box = CreateMessageBox(text, caption, flags);
    return ResultOf(box->exec());
}

int TApplication::MessageBox(const QString& text, const QString& caption, int flags)
{
    return ShowMessageBox(text, caption, flags);
}

void TApplication::ShowException(const std::exception& error)
{
    QString message = QString::fromUtf8(error.what());
    if (!message.isEmpty() && !message.endsWith('.'))
        message += '.';
    MessageBox(message, Title(), MB_OK | MB_ICONERROR);
}

void TApplication::CallHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

QString TApplication::Title() const
{
    return QGuiApplication::applicationDisplayName();
}

} // namespace Vcl
