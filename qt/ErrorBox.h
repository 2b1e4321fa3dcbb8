#pragma once

#include <QString>

class QWidget;

// Shows a modal critical box captioned `caption` over `owner` (none: centred on the screen) and
// returns when the user has closed it. Its frame, as the window manager draws it, is centred
// over the owner's frame, not over its client area.
void ShowErrorBox(QWidget* owner, const QString& caption, const QString& text);
