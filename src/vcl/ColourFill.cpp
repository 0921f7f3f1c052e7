// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/ColourFill.h"

#include "vcl/PaletteFill.h"
#include "vcl/Wayland.h"
#include "vcl/WaylandFill.h"
#include "vcl/X11Fill.h"

namespace vcl {

ColourFill *ColourFill::attach(QWidget *window)
{
    if (x11::canFillOnServer())
        return new x11::WindowFill(window);
    if (wayland::canFillOnCompositor())
        return new wayland::SurfaceFill(window);
    // A Wayland compositor shows one frame at a time anyway; painting more is wasted.
    return new PaletteFill(window, wayland::globals() != nullptr);
}

} // namespace vcl
