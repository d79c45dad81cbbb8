#pragma once
// The Qt Designer plugin: one widget-box entry for every class that the control library's
// palette registration (Register) names, in the group of its palette page.

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

class SurflixWidgets : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit SurflixWidgets(QObject* parent = nullptr);

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

private:
    QList<QDesignerCustomWidgetInterface*> widgets_;
};
