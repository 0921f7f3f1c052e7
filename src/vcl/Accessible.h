// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace vcl {

// What screen readers learn about the form library's controls, through Qt's accessibility (which
// Qt hands on to the desktop's accessibility bus when that is on):
// - A form is a window, or a dialog when its BorderStyle is bsDialog, named by its caption.
// - A TSpinEdit is a spin button holding the text, named by the labels that label it in its form's
//   layout, with label relations both ways. Its value is the value read (not pulled into the
//   bounds) between MinValue and MaxValue; a value set through it is set as Value is. Its two
//   buttons press as a click does.
// - A TPanel is a push button named by its caption; pressing it runs OnClick as a click does: it
//   takes no focus, so no field's exit check runs.
// - A TLabel stays a label.
// Called once the application object exists, before any form is created. Qt's own controls keep
// Qt's interfaces.
void installAccessibility();

} // namespace vcl
