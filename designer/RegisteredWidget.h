#pragma once
// One registered control as Qt Designer's widget box and form editor see it.

#include "Registry.h"
#include "WidgetFactories.h"

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class RegisteredWidget : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    RegisteredWidget(const RegisteredClass& registered, WidgetFactory factory, QObject* parent);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QString domXml() const override;

    // Inside a form editor the control is created in design mode and takes its design
    // defaults; a run-time form loader gets it as a program creates it, with zeros.
    QWidget* createWidget(QWidget* parent) override;

    // Only a form editor initialises its widget plugins; run-time loaders never do.
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface* core) override;

private:
    const QMetaObject& meta_;
    const QString page_;
    const WidgetFactory factory_;
    QDesignerFormEditorInterface* core_ = nullptr;
};
