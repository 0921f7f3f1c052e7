// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/ColourFill.h"

#include "vcl/X11Fill.h"

namespace vcl {

ColourFill *ColourFill::attach(QWidget *window)
{
    if (x11::canFillOnServer())
        return new x11::WindowFill(window);
    return nullptr;
}

} // namespace vcl
