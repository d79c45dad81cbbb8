/*
 * Recomputes the changed marks of a form's controls from their present values whenever the form
 * signals a change. The constructor hooks the form windows; each signal then starts a pass over
 * the whole form, which sets the marks control by control and hides properties last. Nothing is
 * remembered between passes, so one may be repeated at any time.
 */
#include "StoredPropertyMarker.h"

#include "PublishedProperties.h"

#include <QWidget>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerDynamicPropertySheetExtension>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QExtensionManager>

StoredPropertyMarker::StoredPropertyMarker(QDesignerFormEditorInterface& core, const QMetaObject& meta, QObject* parent)
    : QObject(parent)
    , core_(core)
    , meta_(meta)
{
    QDesignerFormWindowManagerInterface* forms = core.formWindowManager();
    if (!forms)
        return;
    connect(forms, &QDesignerFormWindowManagerInterface::formWindowAdded, this, &StoredPropertyMarker::Watch);
    // Windows opened before this object existed announce no formWindowAdded to it, so they are
    // watched directly.
    for (int i = 0; i < forms->formWindowCount(); ++i)
        Watch(forms->formWindow(i));
}

void StoredPropertyMarker::Watch(QDesignerFormWindowInterface* form)
{
    // Edits and undos end in changed(); a loaded form in mainContainerChanged(); a dropped
    // or pasted control in widgetManaged().
    const auto mark = [this, form] { Mark(form); };
    // With `this` as context, Qt drops these connections when the marker or the form is destroyed,
    // so the captured pointers are not used afterwards.
    connect(form, &QDesignerFormWindowInterface::changed, this, mark);
    connect(form, &QDesignerFormWindowInterface::mainContainerChanged, this, mark);
    connect(form, &QDesignerFormWindowInterface::widgetManaged, this, mark);
}

void StoredPropertyMarker::Mark(QDesignerFormWindowInterface* form)
{
    QWidget* root = form->mainContainer();
    if (!root)
        return;
    // findChildren searches all levels but leaves out root, which may itself be a control of the
    // class.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : std::as_const(widgets)) {
        if (widget->metaObject()->inherits(&meta_))
            MarkWidget(*widget);
    }
}

void StoredPropertyMarker::MarkWidget(QWidget& widget)
{
    auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(core_.extensionManager(), &widget);
    if (!sheet)
        return;
    for (const QMetaProperty& property : PublishedProperties(*widget.metaObject())) {
        const int index = sheet->indexOf(QString::fromLatin1(property.name()));
        // indexOf gives a negative index for a property the sheet does not know; that one is
        // passed over.
        if (index >= 0)
            sheet->setChanged(index, IsStored(widget, property));
    }
    HideOwnDynamicProperties(widget, *sheet);
}

void StoredPropertyMarker::HideOwnDynamicProperties(QWidget& widget, QDesignerPropertySheetExtension& sheet)
{
    // Dynamic properties that the control set on itself, such as its design-mode flag, are
    // bookkeeping and no properties to edit; those a user adds in Designer stay visible.
    auto* userProperties = qt_extension<QDesignerDynamicPropertySheetExtension*>(core_.extensionManager(), &widget);
    const QList<QByteArray> names = widget.dynamicPropertyNames();
    for (const QByteArray& name : names) {
        // Where the extension is missing, userProperties is null and every dynamic property found
        // in the sheet is hidden.
        const int index = sheet.indexOf(QString::fromLatin1(name));
        if (index >= 0 && !(userProperties && userProperties->isDynamicProperty(index)))
            sheet.setVisible(index, false);
    }
}
