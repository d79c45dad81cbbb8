#pragma once
// Sets a published property of the control from its text form, as a script writes it:
// floats with a full stop, bools as true or false, colours as an identifier (clRed),
// #RRGGBB or a decimal TColor.
#include <QString>

class QObject;

// Returns an empty string on success, else what is wrong.
QString AssignProperty(QObject& control, const QString& name, const QString& value);
