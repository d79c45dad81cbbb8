#pragma once
// A value for a published setting that no default of the control takes, of the setting's own type.
#include "Colors.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QString>
#include <QVariant>

#include <optional>

// None when the value cannot be given the setting's type.
inline std::optional<QVariant> OtherSettingValue(const QMetaProperty& property)
{
    QVariant other;
    switch (property.userType()) {
    case QMetaType::Bool: other = true; break;
    case QMetaType::Int: other = 7; break;
    case QMetaType::Double: other = 0.25; break;
    case QMetaType::QString: other = QStringLiteral("depth"); break;
    default:
        if (property.isEnumType()) {
            // The last of its values, which no default takes.
            const QMetaEnum values = property.enumerator();
            other = QVariant(values.value(values.keyCount() - 1));
        } else {
            other = QVariant::fromValue(Vcl::clTeal);
        }
    }
    if (!other.convert(property.metaType()))
        return std::nullopt;
    return other;
}
