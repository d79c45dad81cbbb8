#include "PropertyAssignment.h"

#include "Colors.h"

#include <QLocale>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <limits>

namespace {
std::optional<TColor> parseColor(const QString& text)
{
    if (auto named = ColorFromIdent(text.toStdString()))
        return named;
    bool ok = false;
    static const QRegularExpression hex("^#[0-9A-Fa-f]{6}$");
    if (hex.match(text).hasMatch()) {
        const uint rgb = text.mid(1).toUInt(&ok, 16);
        return FromRgb(rgb);
    }
    const uint value = text.toUInt(&ok, 10);
    if (ok && value <= 0xFFFFFF)
        return static_cast<TColor>(value);
    return std::nullopt;
}

// Numbers as written in C: a comma is not taken for a group separator, so that a
// decimal comma such as "0,100" is refused rather than read as 100.
const QLocale& numberLocale()
{
    static const QLocale locale = [] {
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        return c;
    }();
    return locale;
}

bool isColor(const QMetaProperty& property)
{
    return property.metaType() == QMetaType::fromType<TColor>();
}

QVariant parseValue(const QMetaProperty& property, const QString& text)
{
    bool ok = false;
    if (isColor(property)) {
        if (const auto color = parseColor(text))
            return QVariant::fromValue(*color);
        return {};
    }
    if (property.isEnumType()) { // by the name of one of its values
        const int value = property.enumerator().keyToValue(text.toUtf8().constData(), &ok);
        return ok ? QVariant(value) : QVariant();
    }
    switch (property.metaType().id()) {
    case QMetaType::Bool:
        if (text == "true")
            return true;
        if (text == "false")
            return false;
        return {};
    case QMetaType::Int: {
        const int value = numberLocale().toInt(text, &ok);
        return ok ? QVariant(value) : QVariant();
    }
    case QMetaType::QString: // titles, as given
        return text;
    case QMetaType::Double: { // single-precision settings, published as double
        const double value = numberLocale().toDouble(text, &ok);
        const bool fitsFloat = !std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max();
        return ok && fitsFloat ? QVariant(value) : QVariant();
    }
    default:
        return {};
    }
}

QString expectedForm(const QMetaProperty& property)
{
    if (isColor(property))
        return "a colour (clRed, #RRGGBB or a decimal TColor)";
    if (property.isEnumType()) {
        const QMetaEnum values = property.enumerator();
        QStringList names;
        for (int i = 0; i < values.keyCount(); ++i)
            names << values.key(i);
        return "one of " + names.join(", ");
    }
    switch (property.metaType().id()) {
    case QMetaType::Bool:
        return "true or false";
    case QMetaType::Int:
        return "a whole number";
    case QMetaType::QString:
        return "any text";
    default:
        return "a number with a full stop as decimal point";
    }
}
} // namespace

QString AssignProperty(QObject& control, const QString& name, const QString& value)
{
    const QMetaObject* meta = control.metaObject();
    const int index = meta->indexOfProperty(name.toUtf8().constData());
    // Only the control's own published properties, not those of the widget underneath.
    if (index < meta->propertyOffset())
        return QString("unknown property '%1'").arg(name);
    const QMetaProperty property = meta->property(index);
    const QVariant parsed = parseValue(property, value);
    if (!parsed.isValid() || !property.write(&control, parsed))
        return QString("bad value '%1' for %2: expected %3").arg(value, name, expectedForm(property));
    return {};
}
