#pragma once
// Qt Designer writes to a form exactly the properties whose "changed" mark is set, and
// sets that mark whenever a property is edited, to zero too. The marker keeps the mark of
// every published property of one registered class equal to the storage rule (not zero),
// after every edit, undo, paste and load of each form window. It also hides the dynamic
// properties that the control sets on itself.

#include <QObject>

class QDesignerFormEditorInterface;
class QDesignerFormWindowInterface;
class QDesignerPropertySheetExtension;

class StoredPropertyMarker : public QObject {
public:
    StoredPropertyMarker(QDesignerFormEditorInterface& core, const QMetaObject& meta, QObject* parent);

private:
    void Watch(QDesignerFormWindowInterface* form);
    void Mark(QDesignerFormWindowInterface* form);
    void MarkWidget(QWidget& widget);
    void HideOwnDynamicProperties(QWidget& widget, QDesignerPropertySheetExtension& sheet);

    QDesignerFormEditorInterface& core_;
    const QMetaObject& meta_;
};
