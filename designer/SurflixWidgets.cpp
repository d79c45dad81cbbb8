#include "SurflixWidgets.h"

#include "Component.h"
#include "SurflixForms.h"

#include <QIcon>
#include <QWidget>
#include <QtDesigner/QDesignerDynamicPropertySheetExtension>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QExtensionManager>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <optional>

namespace {

// uic includes the chief header of the control library for every registered class.
constexpr char chiefHeader[] = "Surflix/Surflix.h";

// The demonstration form designs its control at this size.
constexpr int designWidth = 105;
constexpr int designHeight = 105;

// The class library names a new control after its class without the leading "T": Surflix1.
QString FirstInstanceName(const QString& className)
{
    const bool typePrefix = className.size() > 1 && className.front() == u'T';
    return (typePrefix ? className.mid(1) : className) + u'1';
}

// Qt Designer writes to a form exactly the properties whose "changed" mark is set, and
// sets that mark whenever a property is edited, to zero too. The marker keeps the mark of
// every published property of one registered class equal to the storage rule (not zero),
// after every edit, undo, paste and load of each form window. It also hides the dynamic
// properties that the control sets on itself.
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

// One registered control as Qt Designer's widget box and form editor see it.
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

} // namespace

StoredPropertyMarker::StoredPropertyMarker(QDesignerFormEditorInterface& core, const QMetaObject& meta, QObject* parent)
    : QObject(parent)
    , core_(core)
    , meta_(meta)
{
    QDesignerFormWindowManagerInterface* forms = core.formWindowManager();
    if (!forms)
        return;
    connect(forms, &QDesignerFormWindowManagerInterface::formWindowAdded, this, &StoredPropertyMarker::Watch);
    for (int i = 0; i < forms->formWindowCount(); ++i)
        Watch(forms->formWindow(i));
}

void StoredPropertyMarker::Watch(QDesignerFormWindowInterface* form)
{
    // Edits and undos end in changed(); a loaded form in mainContainerChanged(); a dropped
    // or pasted control in widgetManaged().
    const auto mark = [this, form] { Mark(form); };
    connect(form, &QDesignerFormWindowInterface::changed, this, mark);
    connect(form, &QDesignerFormWindowInterface::mainContainerChanged, this, mark);
    connect(form, &QDesignerFormWindowInterface::widgetManaged, this, mark);
}

void StoredPropertyMarker::Mark(QDesignerFormWindowInterface* form)
{
    QWidget* root = form->mainContainer();
    if (!root)
        return;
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
        const int index = sheet.indexOf(QString::fromLatin1(name));
        if (index >= 0 && !(userProperties && userProperties->isDynamicProperty(index)))
            sheet.setVisible(index, false);
    }
}

RegisteredWidget::RegisteredWidget(const RegisteredClass& registered, WidgetFactory factory, QObject* parent)
    : QObject(parent)
    , meta_(*registered.meta)
    , page_(registered.page)
    , factory_(factory)
{
}

QString RegisteredWidget::name() const { return QString::fromLatin1(meta_.className()); }

QString RegisteredWidget::group() const { return page_; }

QString RegisteredWidget::toolTip() const { return tr("3-D plot of a formula in x and y, or of points from a file"); }

QString RegisteredWidget::whatsThis() const { return toolTip(); }

QString RegisteredWidget::includeFile() const { return QString::fromLatin1(chiefHeader); }

QIcon RegisteredWidget::icon() const { return {}; }

bool RegisteredWidget::isContainer() const { return false; }

QString RegisteredWidget::domXml() const
{
    // Only the geometry: the published properties start at the design defaults and the
    // marker decides which of them the form stores.
    return QStringLiteral(R"(<ui language="c++" displayname="%1">
 <widget class="%1" name="%2">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>%3</width><height>%4</height></rect>
  </property>
 </widget>
</ui>
)")
        .arg(name(), FirstInstanceName(name()))
        .arg(designWidth)
        .arg(designHeight);
}

QWidget* RegisteredWidget::createWidget(QWidget* parent)
{
    std::optional<DesignModeScope> designing;
    if (core_)
        designing.emplace();
    return factory_(parent);
}

bool RegisteredWidget::isInitialized() const { return core_ != nullptr; }

void RegisteredWidget::initialize(QDesignerFormEditorInterface* core)
{
    if (core_ || !core)
        return;
    core_ = core;
    new StoredPropertyMarker(*core, meta_, this);
}

SurflixWidgets::SurflixWidgets(QObject* parent)
    : QObject(parent)
{
    for (const RegisteredClass& registered : Palette()) {
        if (const WidgetFactory factory = FactoryFor(*registered.meta))
            widgets_.append(new RegisteredWidget(registered, factory, this));
        else
            qWarning("Surflix designer plugin: no factory for the registered class %s", registered.meta->className());
    }
}

QList<QDesignerCustomWidgetInterface*> SurflixWidgets::customWidgets() const { return widgets_; }

#include "SurflixWidgets.moc"
