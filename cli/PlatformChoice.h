#pragma once
// How surflix-render meets the window system: it needs none, so a display that cannot be
// opened must neither stop it nor leave notes on standard error.

// Before the QApplication: unless QT_QPA_PLATFORM chooses, the platform of the display that
// DISPLAY or WAYLAND_DISPLAY names, and offscreen when there is none or it cannot be opened.
void ChooseRenderPlatform();

// Qt's notes on how it found its platform (a display it could not open, a plugin it passed
// over) and on the runtime folder it took in place of an unset XDG_RUNTIME_DIR are no concern
// of the user's; every other message passes on.
void QuietenPlatformNotes();
