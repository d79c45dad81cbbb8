// The control's picture for its host: as an image, and saved to a file as the renderer writes one.
#include "Surflix.h"

#include "Exceptions.h"
#include "OutputFile.h"
#include "PictureOutput.h"

#include <QFile>

#include <optional>

namespace {
// The size of the demonstration window's plot, which the renderer draws by default too.
constexpr QSize preferredSize(559, 340);
} // namespace

QImage TSurflix::slx_image() const
{
    const TBitmap* bitmap = Picture()->Bitmap();
    return bitmap ? bitmap->Image() : QImage();
}

bool TSurflix::slx_savetofile(const QString& name)
{
    const QByteArray path = QFile::encodeName(name);
    const std::optional<PictureFormat> format = PictureFormatByEnding(path);
    if (!format) {
        errortext_ = QStringLiteral("The picture cannot be saved as \"%1\": the name must end in .png, .bmp, .svg or .pdf")
                         .arg(name);
        return false;
    }
    TBitmap* bitmap = Picture()->Bitmap();
    if (!bitmap) {
        errortext_ = QStringLiteral("There is no picture to save as \"%1\": nothing has been drawn").arg(name);
        return false;
    }
    try {
        OutputFile file(path);
        WritePicture(*bitmap, *format, file);
    } catch (const Exception& error) {
        errortext_ = QString::fromUtf8(error.what());
        return false;
    }
    return true;
}

QSize TSurflix::sizeHint() const { return preferredSize; }
