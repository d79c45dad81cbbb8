#include "RenderInputs.h"

#include "RenderStatus.h"

#include <QCommandLineParser>

#include <algorithm>
#include <iterator>
#include <map>

namespace {
// The long name of an option as the parser found it, short or long.
QString LongName(const QString& found)
{
    static const std::map<QString, QString> shortNames = {{"f", "formula"}, {"p", "points"}, {"d", "data"}};
    const auto name = shortNames.find(found);
    return name == shortNames.end() ? found : name->second;
}

// The property a colour option sets for its input.
QString ColorProperty(const QString& option)
{
    return option == "top-color" ? "slx_cl_topcolor" : "slx_cl_bottomcolor";
}
} // namespace

QString RenderInput::OptionName() const
{
    return QString("--") + inputOptions[kind];
}

std::vector<RenderInput> InputsInOrder(const QCommandLineParser& parser)
{
    std::vector<RenderInput> inputs;
    // The parser keeps each option's values in order, and the order of all the options it
    // found: together they give each value its place.
    std::map<QString, int> taken;
    for (const QString& found : parser.optionNames()) {
        const QString option = LongName(found);
        const bool isInput = std::find(std::begin(inputOptions), std::end(inputOptions), option) != std::end(inputOptions);
        const bool isColor = std::find(std::begin(colorOptions), std::end(colorOptions), option) != std::end(colorOptions);
        if (!isInput && !isColor)
            continue;
        // One byte a character: the bytes the user gave.
        const QByteArray value = parser.values(option).at(taken[option]++).toLatin1();
        if (isInput) {
            const auto kind = static_cast<RenderInput::Kind>(
                std::find(std::begin(inputOptions), std::end(inputOptions), option) - std::begin(inputOptions));
            inputs.push_back({kind, value, {}});
            continue;
        }
        const QString shownValue = QString::fromUtf8(value);
        if (inputs.empty())
            throw CommandLineError(QString("--%1 '%2' comes before any input; it colours the --formula, --points or "
                                           "--data given just before it")
                                       .arg(option, shownValue));
        const QString property = ColorProperty(option);
        for (const QString& color : inputs.back().colors)
            if (color.startsWith(property + '='))
                throw CommandLineError(QString("--%1 is given twice after one %2; give it once after each input")
                                           .arg(option, inputs.back().OptionName()));
        inputs.back().colors << property + '=' + shownValue;
    }
    return inputs;
}
