#pragma once
// The inputs of one picture, in the order the command line gives them: formulas, point files and
// data files, each with the colours that the options after it give it.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class QCommandLineParser;

struct RenderInput {
    enum Kind { Formula, PointFile, DataFile };
    Kind kind;
    QByteArray source; // the formula's text or the file's name, as the bytes given
    // Assignments of the input's own colours, name=value, made just before it is drawn.
    QStringList colors;

    // The option that gave the input, for messages: --formula, --points or --data.
    QString OptionName() const;
};

// The options that give inputs and their colours.
inline constexpr const char* inputOptions[] = {"formula", "points", "data"};
inline constexpr const char* colorOptions[] = {"top-color", "bottom-color"};

// The inputs of `parser`, which has parsed the renderer's options. Throws CommandLineError for
// a colour option without an input before it or given twice for one input.
std::vector<RenderInput> InputsInOrder(const QCommandLineParser& parser);
