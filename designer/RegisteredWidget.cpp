#include "RegisteredWidget.h"

#include "Component.h"
#include "StoredPropertyMarker.h"

#include <QIcon>
#include <QWidget>

#include <optional>

namespace {

// uic includes the chief header of the control library for every registered class.
constexpr char chiefHeader[] = "Surflix.h";

// The demonstration form designs its control at this size.
constexpr int designWidth = 105;
constexpr int designHeight = 105;

// The class library names a new control after its class without the leading "T": Surflix1.
QString FirstInstanceName(const QString& className)
{
    const bool typePrefix = className.size() > 1 && className.front() == u'T';
    return (typePrefix ? className.mid(1) : className) + u'1';
}

} // namespace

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
