// SPDX-FileCopyrightText: 2026 Brantek tim
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "form.h"

#include <QPushButton>

#include <functional>

namespace platform {

// A push button with a stock glyph left of its caption. Its kind picks the
// glyph and the modal result a press gives the button's window.
class BitButton : public QPushButton
{
    Q_OBJECT

public:
    enum class Kind { Ok, Yes, Abort };

    BitButton(QWidget *parent, const QString &name, QRect geometry, const QString &caption, Kind kind,
              std::function<void()> onClick);

    Kind kind() const { return m_kind; }
    ModalResult modalResult() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
};

// The stock glyphs, 18 x 18 at a pixel ratio of 1: a green check mark and a
// red cross, or their grey outlines for a disabled button.
QPixmap stockGlyph(BitButton::Kind kind, bool enabled, qreal pixelRatio);

} // namespace platform
