// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessible.h"

#include "form.h"
#include "gauge.h"
#include "panel.h"

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace platform {

namespace {

// The main window is the application's frame; every other window is a dialog.
class FormAccessible : public QAccessibleWidget
{
public:
    explicit FormAccessible(Form *form)
        : QAccessibleWidget{form, QAccessible::Dialog}
    {
    }

    QAccessible::Role role() const override
    {
        return widget() == Form::mainForm() ? QAccessible::Window : QAccessible::Dialog;
    }
};

// The gauge as a progress bar whose value is the percentage it shows.
class GaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit GaugeAccessible(Gauge *gauge)
        : QAccessibleWidget{gauge, QAccessible::ProgressBar}
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return gauge()->percentText();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return gauge()->percentDone(); }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    Gauge *gauge() const { return static_cast<Gauge *>(widget()); }
};

// A panel's controls in its reading order, when it has one. Qt lists a
// widget's children in creation order, which is the stacking order the
// layout fixes, not the order in which the player reads the panel.
class PanelAccessible : public QAccessibleWidget
{
public:
    explicit PanelAccessible(Panel *panel)
        : QAccessibleWidget{panel, QAccessible::Pane}
    {
    }

    int childCount() const override
    {
        return order().isEmpty() ? QAccessibleWidget::childCount() : int(order().size());
    }

    QAccessibleInterface *child(int index) const override
    {
        if (order().isEmpty())
            return QAccessibleWidget::child(index);
        return index >= 0 && index < order().size() ? QAccessible::queryAccessibleInterface(order().at(index))
                                                     : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (order().isEmpty())
            return QAccessibleWidget::indexOfChild(child);
        return child ? int(order().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }

private:
    const QList<QWidget *> &order() const { return static_cast<Panel *>(widget())->readingOrder(); }
};

// Qt asks with the object's class first, so a game's dialog gets the form's
// interface before Qt's own for a dialog.
QAccessibleInterface *accessibleFor(const QString &, QObject *object)
{
    if (auto *form = qobject_cast<Form *>(object))
        return new FormAccessible(form);
    if (auto *gauge = qobject_cast<Gauge *>(object))
        return new GaugeAccessible(gauge);
    if (auto *panel = qobject_cast<Panel *>(object))
        return new PanelAccessible(panel);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleFor);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace platform
