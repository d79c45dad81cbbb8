#pragma once
// A form holding one plotting control, compiled from a Qt Designer form.
#include "ui_PlotForm.h"

#include <QWidget>

class PlotForm : public QWidget {
    Q_OBJECT
public:
    explicit PlotForm(QWidget* parent = nullptr);

    TSurflix* Plot() { return ui_.Surflix1; }

private:
    Ui::PlotForm ui_;
};
