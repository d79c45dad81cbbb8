#pragma once
// A sequence of pictures with one float property stepped evenly from one value to another
// (a turntable with slx_azimuth, a zoom with the ranges), each written under a name that holds
// its frame number by a printf-style conversion, as "turn-%03d.png" does.
#include <QByteArray>
#include <QString>

#include <optional>

class QMetaObject;

struct FrameSweep {
    QString property;
    double from = 0, to = 0;
    int frames = 0;

    // The value of frame `frame`, counted from 0: FROM at the first, TO at the last.
    double ValueAt(int frame) const;
};

// NAME=FROM:TO for a float property of `meta`, with the count text of --frames; nullopt and
// `error` set when either is wrong.
std::optional<FrameSweep> ParseFrameSweep(const QString& assignment, const QString& frames,
                                          const QMetaObject& meta, QString& error);

// An output name with exactly one integer conversion: %d or %i with optional flags (0, -, +,
// space) and a width of at most two digits; %% stands for a percent sign. The name is made here
// from its parts, so no text of the user's is ever a format.
class FrameNamePattern {
public:
    static std::optional<FrameNamePattern> Parse(const QByteArray& pattern, QString& error);
    // The name of frame `frame` (0 or more).
    QByteArray NameOf(int frame) const;

private:
    QByteArray prefix_, suffix_;
    bool leftAligned_ = false, zeroPadded_ = false;
    char sign_ = 0; // '+', ' ' or none
    int width_ = 0;
};
