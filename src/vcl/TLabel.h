// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace vcl {

// A label needs nothing beyond QLabel (text, font, colour, no focus); it is a class of its own so
// that screen readers learn which fields it labels.
class TLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
};

} // namespace vcl
