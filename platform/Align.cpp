#include "Align.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace Vcl {

namespace {

// Lives as a child of the parent widget and keeps its aligned children placed.
class AlignKeeper : public QObject {
    Q_OBJECT
public:
    explicit AlignKeeper(QWidget* parent)
        : QObject(parent)
        , parent_(parent)
    {
        parent->installEventFilter(this);
    }

    static AlignKeeper* Of(const QWidget* parent, bool create)
    {
        auto* keeper = parent->findChild<AlignKeeper*>(QString(), Qt::FindDirectChildrenOnly);
        if (!keeper && create)
            keeper = new AlignKeeper(const_cast<QWidget*>(parent));
        return keeper;
    }

    TAlign AlignOf(const QWidget* control) const
    {
        const auto it = Find(control);
        return it == entries_.end() ? alNone : it->align;
    }

    void Set(QWidget* control, TAlign align)
    {
        const auto it = Find(control);
        if (it != entries_.end())
            entries_.erase(it);
        if (align == alNone) {
            control->removeEventFilter(this);
            return;
        }
        entries_.push_back({control, align});
        control->installEventFilter(this);
        Realign();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        const bool parentChanged = watched == parent_ && (type == QEvent::Resize || type == QEvent::ContentsRectChange);
        // An aligned control that changes its height or visibility moves the others.
        const bool controlChanged = watched != parent_
            && (type == QEvent::Resize || type == QEvent::ShowToParent || type == QEvent::HideToParent);
        if ((parentChanged || controlChanged) && !realigning_)
            Realign();
        return false;
    }

private:
    struct Entry {
        QPointer<QWidget> control;
        TAlign align;
    };

    std::vector<Entry>::const_iterator Find(const QWidget* control) const
    {
        return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.control == control; });
    }

    void Realign()
    {
        std::erase_if(entries_, [](const Entry& e) { return e.control.isNull(); });
        realigning_ = true;
        const QRect client = parent_->contentsRect();
        // A parent narrower than its margins leaves its controls no width, never less.
        const int width = std::max(0, client.width());
        int top = client.top();
        for (const Entry& e : entries_) {
            if (e.align != alTop || e.control->isHidden())
                continue;
            const int height = e.control->height();
            e.control->setGeometry(client.left(), top, width, height);
            top += height;
        }
        const QRect rest(client.left(), top, width, std::max(0, client.bottom() + 1 - top));
        for (const Entry& e : entries_) {
            if (e.align == alClient && !e.control->isHidden())
                e.control->setGeometry(rest);
        }
        realigning_ = false;
    }

    QWidget* parent_;
    std::vector<Entry> entries_;
    bool realigning_ = false;
};

} // namespace

void SetAlign(QWidget* control, TAlign align)
{
    QWidget* parent = control->parentWidget();
    if (!parent)
        return;
    if (AlignKeeper* keeper = AlignKeeper::Of(parent, align != alNone))
        keeper->Set(control, align);
}

TAlign Align(const QWidget* control)
{
    const QWidget* parent = control->parentWidget();
    const AlignKeeper* keeper = parent ? AlignKeeper::Of(parent, false) : nullptr;
    return keeper ? keeper->AlignOf(control) : alNone;
}

} // namespace Vcl

#include "Align.moc"
