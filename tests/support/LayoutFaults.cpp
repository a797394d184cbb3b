/*
 * Inspects a widget tree after layout and returns readable fault strings, one per problem, empty
 * when none is found. layoutFaults first measures word-wrapped labels against the height their
 * text needs, then compares every pair of shown siblings under each visible parent for overlap.
 * clippedControls checks the direct children of `w` and of its group boxes against their parent's
 * rectangle. Each check reads the geometry the layouts have last set, and nameOf gives each
 * culprit a label.
 */
#include "tests/support/LayoutFaults.h"
#include <QGroupBox>
#include <QLabel>
#include <QSizeGrip>

namespace orv::test {

// An unnamed control is labelled by its metaObject class name, for example "QLabel", so every
// fault line still names something.
QString nameOf(const QObject* o) {
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

namespace {

// An empty label is a box or a colour square drawn behind or beside texts.
bool isDrawing(const QWidget* w) {
    const auto* l = qobject_cast<const QLabel*>(w);
    return l && l->text().isEmpty();
}
} // namespace

QStringList layoutFaults(QWidget* w) {
    QStringList faults;
    for (QLabel* l : w->findChildren<QLabel*>()) {
        // Only shown, word-wrapped, non-empty labels inside a laid-out parent are measured,
        // because heightForWidth only varies with width for wrapped text.
        if (!l->isVisibleTo(w) || !l->wordWrap() || l->text().isEmpty() || !l->parentWidget()->layout())
            continue;
        // This is the height the label needs at its current width. A label whose text wraps to
        // three lines needs three line heights, and anything shorter becomes a fault.
        const int need = l->heightForWidth(l->width());
        if (l->height() < need)
            faults << QStringLiteral("%1 \"%2\": %3 px tall, needs %4").arg(nameOf(l), l->text().left(12)).arg(l->height()).arg(need);
    }
    QList<QWidget*> parents = w->findChildren<QWidget*>();
    // `w` itself joins the list, so its own direct children are compared as well.
    parents << w;
    for (QWidget* parent : parents) {
        if (!parent->isVisibleTo(w))
            continue;
        QList<QWidget*> shown;
        for (QObject* o : parent->children())
            if (auto* c = qobject_cast<QWidget*>(o);
                c && !c->isWindow() && c->isVisibleTo(w) && !qobject_cast<QSizeGrip*>(c) && !isDrawing(c))
                shown << c;
        // Each unordered pair is compared once. Two controls count as overlapping only when their
        // intersection is more than 2 px in both directions.
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                if (const QRect both = shown[i]->geometry() & shown[j]->geometry();
                    both.width() > 2 && both.height() > 2) // a pixel's rounding of twips is no overlap
                    faults << QStringLiteral("%1 over %2 in %3").arg(nameOf(shown[j]), nameOf(shown[i]), nameOf(parent));
    }
    return faults;
}

QStringList clippedControls(QWidget* w) {
    QStringList clipped;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        QWidget* parent = c->parentWidget();
        if (c->isWindow() || !c->isVisibleTo(w) || qobject_cast<QSizeGrip*>(c)
            || (parent != w && !qobject_cast<QGroupBox*>(parent)))
            continue;
        // The parent's rectangle is grown by 2 px on every side. A child at -1,-1 still fits, but
        // one reaching 3 px past the right edge is reported.
        if (!parent->rect().adjusted(-2, -2, 2, 2).contains(c->geometry()))
            clipped << QStringLiteral("%1 (%2) out of %3 (%4)")
                           .arg(nameOf(c), QStringLiteral("%1,%2 %3x%4").arg(c->x()).arg(c->y()).arg(c->width()).arg(c->height()),
                                nameOf(parent), QStringLiteral("%1x%2").arg(parent->width()).arg(parent->height()));
    }
    return clipped;
}

} // namespace orv::test
