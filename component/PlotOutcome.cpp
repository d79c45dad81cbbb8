// The outcome of a plot, signalled once the picture is final.
#include "Surflix.h"

#include "Exceptions.h"

#include <new>

void TSurflix::reportplotted()
{
    if (!drawingearlier_)
        emit plotted();
}

int TSurflix::reportfailure(const QString& message)
{
    errortext_ = message;
    emit plotFailed(message);
    return 1;
}

bool TSurflix::drawreportingfailure(const std::function<void()>& draw)
{
    const FrameEnds frameEnds{dataframe_};
    try {
        draw();
    } catch (const Exception& error) {
        reportfailure(QString::fromUtf8(error.what()));
        if (!Fslx_nothrow)
            throw;
        return false;
    } catch (const std::bad_alloc&) {
        // Any memory of the plot, its copy of the input as the bitmap's, runs out as the same error.
        const EOutOfMemory error;
        reportfailure(QString::fromUtf8(error.what()));
        if (!Fslx_nothrow)
            throw error;
        return false;
    }
    return true;
}

QString TSurflix::slx_errortext() const
{
    return errortext_.isNull() ? QString::fromUtf8(Ferrortext) : errortext_;
}
