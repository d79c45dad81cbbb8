#pragma once
// The decimal separator the renderer reads formulas with: a full stop, or a comma when asked,
// whatever the locale, so that a script plots the same formula on every machine. The window
// keeps the locale's separator, copied at start-up.

// While the object lives, formulas take `separator`: the evaluator's evalseparator and the
// locale setting that its number conversion follows. Afterwards both are as they were.
class FormulaSeparator {
public:
    explicit FormulaSeparator(char separator);
    ~FormulaSeparator();
    FormulaSeparator(const FormulaSeparator&) = delete;
    FormulaSeparator& operator=(const FormulaSeparator&) = delete;

private:
    char evaluatorBefore_;
    char localeBefore_;
};
