/*
 * Builds the Designer form's widgets in the constructor, so Plot() is usable afterwards.
 */
#include "PlotForm.h"

PlotForm::PlotForm(QWidget* parent)
    : QWidget(parent)
{
    ui_.setupUi(this);
}
