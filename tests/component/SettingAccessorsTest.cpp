// Every published setting reads back through the accessor named after it what its property
// wrote: a table of the accessors, which must name each property of the control once.
#include "Surflix.h"

#include "OtherSettingValue.h"

#include <gtest/gtest.h>

#include <QMetaProperty>
#include <QVariant>

#include <functional>
#include <map>
#include <string>

namespace {

using Accessor = std::function<QVariant(const TSurflix&)>;

template <class Value, class Class>
Accessor Read(Value (Class::*accessor)() const)
{
    return [accessor](const TSurflix& surflix) { return QVariant::fromValue((surflix.*accessor)()); };
}

const std::map<std::string, Accessor>& Accessors()
{
    static const std::map<std::string, Accessor> accessors = {
        {"slx_autoredraw", Read(&TSurflix::slx_autoredraw)},
        {"slx_cl_topcolor", Read(&TSurflix::slx_cl_topcolor)},
        {"slx_cl_bottomcolor", Read(&TSurflix::slx_cl_bottomcolor)},
        {"slx_cl_axisescolor", Read(&TSurflix::slx_cl_axisescolor)},
        {"slx_cl_grtextcolor", Read(&TSurflix::slx_cl_grtextcolor)},
        {"slx_cl_canvascolor", Read(&TSurflix::slx_cl_canvascolor)},
        {"slx_graphmargin", Read(&TSurflix::slx_graphmargin)},
        {"slx_pointfun_autosize", Read(&TSurflix::slx_pointfun_autosize)},
        {"slx_pointtype", Read(&TSurflix::slx_pointtype)},
        {"slx_drawaxises", Read(&TSurflix::slx_drawaxises)},
        {"slx_drawnumbers", Read(&TSurflix::slx_drawnumbers)},
        {"slx_axisesoverdraw", Read(&TSurflix::slx_axisesoverdraw)},
        {"slx_fun_linedraw", Read(&TSurflix::slx_fun_linedraw)},
        {"slx_fun_transparentgraph", Read(&TSurflix::slx_fun_transparentgraph)},
        {"slx_fun_drawhorizlines", Read(&TSurflix::slx_fun_drawhorizlines)},
        {"slx_fun_drawvertlines", Read(&TSurflix::slx_fun_drawvertlines)},
        {"slx_fun_xlinestep", Read(&TSurflix::slx_fun_xlinestep)},
        {"slx_fun_zlinestep", Read(&TSurflix::slx_fun_zlinestep)},
        {"slx_fun_step", Read(&TSurflix::slx_fun_step)},
        {"slx_drawxmin", Read(&TSurflix::slx_drawxmin)},
        {"slx_drawxmax", Read(&TSurflix::slx_drawxmax)},
        {"slx_drawymin", Read(&TSurflix::slx_drawymin)},
        {"slx_drawymax", Read(&TSurflix::slx_drawymax)},
        {"slx_drawzmin", Read(&TSurflix::slx_drawzmin)},
        {"slx_drawzmax", Read(&TSurflix::slx_drawzmax)},
        {"slx_realxmin", Read(&TSurflix::slx_realxmin)},
        {"slx_realxmax", Read(&TSurflix::slx_realxmax)},
        {"slx_colorbyheight", Read(&TSurflix::slx_colorbyheight)},
        {"slx_colormap", Read(&TSurflix::slx_colormap)},
        {"slx_colorbar", Read(&TSurflix::slx_colorbar)},
        {"slx_ticks", Read(&TSurflix::slx_ticks)},
        {"slx_xtitle", Read(&TSurflix::slx_xtitle)},
        {"slx_ytitle", Read(&TSurflix::slx_ytitle)},
        {"slx_ztitle", Read(&TSurflix::slx_ztitle)},
        {"slx_azimuth", Read(&TSurflix::slx_azimuth)},
        {"slx_tilt", Read(&TSurflix::slx_tilt)},
        {"slx_nothrow", Read(&TSurflix::slx_nothrow)},
        {"slx_surfacestyle", Read(&TSurflix::slx_surfacestyle)},
        {"slx_lighting", Read(&TSurflix::slx_lighting)},
        {"slx_gridfun_autosize", Read(&TSurflix::slx_gridfun_autosize)},
        {"slx_axesstyle", Read(&TSurflix::slx_axesstyle)},
        {"slx_cl_panecolor", Read(&TSurflix::slx_cl_panecolor)},
        {"slx_cl_gridcolor", Read(&TSurflix::slx_cl_gridcolor)},
    };
    return accessors;
}


} // namespace

TEST(SettingAccessors, NameEveryPublishedSettingOnce)
{
    const QMetaObject& meta = TSurflix::staticMetaObject;
    std::map<std::string, int> published;
    for (int i = QWidget::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i)
        ++published[meta.property(i).name()];
    std::map<std::string, int> listed;
    for (const auto& [name, accessor] : Accessors())
        listed[name] = 1;
    EXPECT_EQ(published, listed);
}

// Each setting alone takes another value, so an accessor that reads a neighbour's field, or
// nothing the setter stored, shows a default instead.
TEST(SettingAccessors, ReadWhatThePropertyWrote)
{
    const QMetaObject& meta = TSurflix::staticMetaObject;
    for (const auto& [name, accessor] : Accessors()) {
        SCOPED_TRACE(name);
        const int index = meta.indexOfProperty(name.c_str());
        ASSERT_GE(index, 0);
        const QMetaProperty property = meta.property(index);
        TSurflix surflix;
        const QVariant before = accessor(surflix);
        const std::optional<QVariant> otherValue = OtherSettingValue(property);
        ASSERT_TRUE(otherValue);
        const QVariant other = *otherValue;
        ASSERT_NE(before, other);
        ASSERT_TRUE(property.write(&surflix, other));
        QVariant after = accessor(surflix);
        ASSERT_TRUE(after.convert(property.metaType()));
        EXPECT_EQ(after, other);
    }
}
