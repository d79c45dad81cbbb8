// The renderer's output path with a device that fails: arbitrary pictures written as PNG or
// BMP over an old file or to a new one, through a write function that takes the data in
// pieces of arbitrary size and fails where the input says. Whatever happens, the write must
// either succeed with the complete picture in place, or fail with EWriteError and leave the
// old file (or no file) exactly as it was, with no temporary file behind. The same holds
// when the failure is an ending signal (SIGINT, SIGTERM, SIGHUP) that ends the writing
// process, for the longest name a folder takes, and for both kinds of temporary file.
//
// Input: width, height and flags bytes, then the schedule: each further byte lets a piece of
// that many times 61 bytes through, a zero byte fails the write. Past the schedule, writes
// go through whole. Flags: 1 PNG, 2 an old file, 4 a failure that takes nothing without an
// error, 8 and 16 the error (or the signal), 32 a name of 255 bytes, 64 a named temporary
// file, 128 a signal in place of the error.
#include "Bitmap.h"
#include "Exceptions.h"
#include "FolderEntries.h"
#include "OffscreenApplication.h"
#include "OutputFile.h"
#include "PictureOutput.h"
#include "ProcessWait.h"
#include "ScratchFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_output: %s\n", what);
        std::abort();
    }
}

constexpr int errors[] = {ENOSPC, EIO, EFBIG, EDQUOT};
constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGTERM};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartOffscreenApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const int width = data[0] % 64 + 1, height = data[1] % 64 + 1;
    const bool png = data[2] & 1, oldFile = data[2] & 2, failsQuietly = data[2] & 4;
    const int error = errors[(data[2] >> 3) & 3];
    const bool longName = data[2] & 32, named = data[2] & 64, signalled = data[2] & 128;
    const int signal = endingSignals[(data[2] >> 3) & 3];
    const std::uint8_t* schedule = data + 3;
    const std::size_t steps = size - 3;

    static ScratchFolder dir;
    const QString ending = png ? ".png" : ".bmp";
    const QString target = dir.filePath((longName ? QString(255 - ending.size(), 'p') : QString("picture")) + ending);
    UseNamedTemporaryFiles(named);
    for (const QString& name : FolderEntries(dir.path()))
        QFile::remove(dir.filePath(name));
    const QByteArray old = "the old picture, which must survive";
    if (oldFile) {
        QFile file(target);
        require(file.open(QIODevice::WriteOnly) && file.write(old) == old.size(), "cannot write the old file");
    }

    TBitmap bitmap(width, height);
    TCanvas* canvas = bitmap.Canvas();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            canvas->Brush.Color = static_cast<TColor>((x * 0x050301 + y * 0x010709) & 0xFFFFFF);
            canvas->FillRect({x, y, x + 1, y + 1});
        }
    const QImage expected = bitmap.Image().convertToFormat(QImage::Format_RGB32);

    std::size_t step = 0;
    const WriteFunction device = [&](int descriptor, const void* bytes, size_t count) -> ssize_t {
        if (step >= steps)
            return ::write(descriptor, bytes, count);
        const std::uint8_t piece = schedule[step++];
        if (piece == 0) {
            if (signalled)
                raise(signal);
            errno = error;
            return failsQuietly ? 0 : -1;
        }
        return ::write(descriptor, bytes, std::min<size_t>(count, piece * 61u));
    };

    const auto attempt = [&] {
        try {
            OutputFile file(QFile::encodeName(target), device);
            WritePicture(bitmap, png ? PictureFormat::Png : PictureFormat::Bmp, file);
            return true;
        } catch (const EWriteError&) {
            return false;
        }
    };
    bool written = false;
    if (signalled) {
        // In a process of its own, which the signal ends as it would any program.
        const pid_t child = fork();
        require(child >= 0, "cannot start the writing process");
        if (child == 0) {
            alarm(60);
            for (const int ending : endingSignals)
                std::signal(ending, SIG_DFL); // the fuzzer's own handlers stay with the fuzzer
            _exit(attempt() ? 0 : 1);
        }
        int status = 0;
        require(WaitForProcess(child, status) == child, "the writing process is lost");
        require(WIFEXITED(status) || (WIFSIGNALED(status) && WTERMSIG(status) == signal),
                "the writing process ends by its signal or by itself");
        written = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    } else {
        written = attempt();
    }

    // Hidden names too: a dot-named temporary file must not leak unseen.
    const QStringList left = FolderEntries(dir.path());
    if (written) {
        require(left == QStringList{QFileInfo(target).fileName()}, "a written picture stands alone");
        const QImage image = QImage::fromData(readAll(target), png ? "PNG" : "BMP");
        require(image.convertToFormat(QImage::Format_RGB32) == expected, "the written picture must be complete");
    } else if (oldFile) {
        require(left == QStringList{QFileInfo(target).fileName()}, "a failed write leaves no temporary file");
        require(readAll(target) == old, "a failed write must keep the old file");
    } else {
        require(left.isEmpty(), "a failed write leaves nothing behind");
    }
    return 0;
}
