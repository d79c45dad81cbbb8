#pragma once
// Character devices for tests that write to one. As root, a fault that replaced its output
// with a regular file would replace the machine's own /dev/null, before any check could
// fail. So the device is made with mknod in the test's own folder; where that is not allowed
// (no root), the machine's device serves, which such a user cannot replace.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

struct OwnDevice {
    QByteArray path; // empty when no device may be used; `why` then says why
    std::string why;
};

// /dev/null is (1, 3), /dev/full (1, 7).
inline OwnDevice MakeOwnDevice(const QString& folder, const char* name, unsigned major, unsigned minor)
{
    const QByteArray own = QFile::encodeName(folder) + '/' + name;
    if (mknod(own.constData(), S_IFCHR | 0600, makedev(major, minor)) == 0) {
        // A folder on a file system mounted nodev holds the node but will not open it.
        const int descriptor = open(own.constData(), O_WRONLY);
        if (descriptor < 0)
            return {{}, "the device made in " + folder.toStdString() + " cannot be opened: " + std::strerror(errno)};
        close(descriptor);
        return {own, {}};
    }
    const std::string refused = std::strerror(errno);
    if (access("/dev", W_OK) == 0)
        return {{}, "cannot make a device here (" + refused + "), and the machine's could be replaced"};
    return {QByteArray("/dev/") + name, {}};
}
