// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#include "label.h"

namespace platform {

namespace {
constexpr int designHeight = 13;
} // namespace

Label::Label(QWidget *parent, const QString &name, QPoint position, const QString &caption, bool visible)
    : QLabel{parent}
{
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    move(position);
    setCaption(caption);
    setVisible(visible);
}

void Label::setCaption(const QString &caption)
{
    setText(caption);
    // Must follow setText(), because the name is built from text().
    updateAccessibleName();
    const QFontMetrics metrics(font());
    // 13 is the least height: a font 11 high still gives 13, one 16 high gives 16.
    resize(metrics.horizontalAdvance(caption), std::max(designHeight, metrics.height()));
}

void Label::setLabelledBy(const Label *caption)
{
    // Not owned, so the caption must outlive its use here; a later change of its text reaches this
    // name only at the next update.
    m_labelledBy = caption;
    updateAccessibleName();
}

void Label::updateAccessibleName()
{
    const QString name = m_labelledBy ? m_labelledBy->text() + u' ' + text() : text();
    if (name != accessibleName())
        setAccessibleName(name);
}

} // namespace platform
