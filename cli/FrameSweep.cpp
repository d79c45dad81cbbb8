#include "FrameSweep.h"

#include <QLocale>
#include <QMetaObject>
#include <QMetaProperty>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr int mostFrames = 100000;

std::optional<double> finiteNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The literal text of a pattern part, its %% turned into %; false where a lone % is left.
bool unescaped(const QByteArray& part, QByteArray& text)
{
    text.clear();
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (part[i] == '%') {
            if (i + 1 >= part.size() || part[i + 1] != '%')
                return false;
            ++i;
        }
        text += part[i];
    }
    return true;
}
} // namespace

double FrameSweep::ValueAt(int frame) const
{
    if (frames <= 1)
        return from;
    if (frame == frames - 1)
        return to;
    // Rounding never carries a value past an end, out of the float range at the largest ends.
    return std::clamp(from + (to - from) * frame / (frames - 1), std::min(from, to), std::max(from, to));
}

std::optional<FrameSweep> ParseFrameSweep(const QString& assignment, const QString& frames,
                                          const QMetaObject& meta, QString& error)
{
    static const QRegularExpression sweepPattern("^([A-Za-z_][A-Za-z0-9_]*)=([^:]+):([^:]+)$");
    const QRegularExpressionMatch match = sweepPattern.match(assignment);
    const std::optional<double> from = finiteNumber(match.captured(2)), to = finiteNumber(match.captured(3));
    if (!match.hasMatch() || !from || !to) {
        error = "bad --sweep '" + assignment + "': expected NAME=FROM:TO with two finite numbers, e.g. slx_azimuth=0:360";
        return std::nullopt;
    }
    // Every frame's value lies between the two ends, so both in the float range put every
    // frame in it, and the sweep is refused before any frame is written.
    for (const double end : {*from, *to})
        if (std::fabs(end) > std::numeric_limits<float>::max()) {
            error = "bad --sweep '" + assignment + "': " + QString::number(end, 'g', 17)
                    + " is beyond the float range (largest magnitude "
                    + QString::number(std::numeric_limits<float>::max(), 'g', 9) + ")";
            return std::nullopt;
        }
    const QString name = match.captured(1);
    const int index = meta.indexOfProperty(name.toLatin1().constData());
    if (index < 0 || meta.property(index).metaType().id() != QMetaType::Double) {
        error = "bad --sweep '" + assignment + "': " + name + " is not a float property of the control";
        return std::nullopt;
    }
    static const QRegularExpression countPattern("^[0-9]{1,6}$");
    const int count = countPattern.match(frames).hasMatch() ? frames.toInt() : 0;
    if (count < 1 || count > mostFrames) {
        error = QString("bad --frames '%1': expected a whole number from 1 to %2").arg(frames).arg(mostFrames);
        return std::nullopt;
    }
    return FrameSweep{name, *from, *to, count};
}

std::optional<FrameNamePattern> FrameNamePattern::Parse(const QByteArray& pattern, QString& error)
{
    // Conversions are found after taking out %%: the first % left starts the frame number's.
    static const QRegularExpression conversion("%([-+ 0]*)([0-9]{0,2})[di]");
    const QString text = QString::fromLatin1(pattern);
    QString masked = text;
    masked.replace("%%", "\x01\x01");
    const QRegularExpressionMatch match = conversion.match(masked);
    FrameNamePattern result;
    if (match.hasMatch() && unescaped(pattern.left(match.capturedStart()), result.prefix_)
        && unescaped(pattern.mid(match.capturedEnd()), result.suffix_)) {
        const QString flags = match.captured(1);
        result.leftAligned_ = flags.contains('-');
        result.zeroPadded_ = flags.contains('0') && !result.leftAligned_;
        result.sign_ = flags.contains('+') ? '+' : flags.contains(' ') ? ' ' : 0;
        result.width_ = match.captured(2).toInt();
        return result;
    }
    error = "bad --output '" + QString::fromUtf8(pattern)
            + "' for --sweep: the name needs exactly one frame number, %d with optional flags and width "
              "(e.g. turn-%03d.png), and no other % but %%";
    return std::nullopt;
}

QByteArray FrameNamePattern::NameOf(int frame) const
{
    QByteArray number = QByteArray::number(frame);
    const QByteArray sign = sign_ ? QByteArray(1, sign_) : QByteArray();
    const qsizetype padding = std::max<qsizetype>(0, width_ - sign.size() - number.size());
    if (leftAligned_)
        number = sign + number + QByteArray(padding, ' ');
    else if (zeroPadded_)
        number = sign + QByteArray(padding, '0') + number;
    else
        number = QByteArray(padding, ' ') + sign + number;
    return prefix_ + number + suffix_;
}
