#include "PictureOutput.h"

#include "Bitmap.h"
#include "BmpWriter.h"
#include "Exceptions.h"
#include "OutputFile.h"

#include <QIODevice>
#include <QImageWriter>

#include <exception>

namespace {

// Passes the encoder's bytes to the file as they come. A failed write is kept to be raised
// once the encoder has finished, and the encoder is told every write succeeded: told of a
// failure, Qt's PNG writer jumps out of libpng and leaks its row buffer (and prints a note).
class OutputFileDevice : public QIODevice {
public:
    explicit OutputFileDevice(OutputFile& file)
        : file_(file)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    void RethrowFailure() const
    {
        if (failure_)
            std::rethrow_exception(failure_);
    }

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        if (failure_)
            return size; // the output is lost already; the rest is dropped
        try {
            file_.Write(data, size);
        } catch (...) {
            failure_ = std::current_exception();
        }
        return size;
    }

    qint64 readData(char*, qint64) override { return -1; }

private:
    OutputFile& file_;
    std::exception_ptr failure_;
};

void WritePng(const QImage& image, OutputFile& file)
{
    OutputFileDevice device(file);
    QImageWriter writer(&device, "png");
    const bool encoded = writer.write(image);
    device.RethrowFailure();
    // Every write went through, so the encoder failed by itself: libpng fails only when it
    // cannot allocate its buffers.
    if (!encoded)
        throw EOutOfMemory();
}

} // namespace

void WritePicture(TBitmap& bitmap, PictureFormat format, OutputFile& file)
{
    const auto writeAll = [&file](const QByteArray& bytes) { file.Write(bytes.constData(), bytes.size()); };
    switch (format) {
    case PictureFormat::Png:
        WritePng(bitmap.Image(), file);
        break;
    case PictureFormat::Svg:
        writeAll(SvgPicture(bitmap));
        break;
    case PictureFormat::Pdf:
        writeAll(PdfPicture(bitmap));
        break;
    case PictureFormat::Bmp:
        bitmap.SetPixelFormat(pf24bit);
        writeAll(EncodeBmp24(bitmap.Image()));
        break;
    }
    file.Commit();
}
