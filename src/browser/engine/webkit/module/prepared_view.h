// A view made ahead of the browser view that will take it: by the time that
// view's first page is asked for, its web process has started and set itself
// up, which is most of the wait for a game page once the player picks a
// server. It is made when the player starts using the only view there is
// (the login page), so a launcher left at rest holds no second process. Like
// every view it has a web process of its own: a page that spins or dies in
// it takes no other view's page with it.
#pragma once

#include "browser/engine/webkit/module/view_parts.h"

namespace browser::webkit {

// Makes a view ahead soon, from the main loop after the input and painting
// waiting there, unless one is made or on its way.
void PrepareView();
// The view made ahead if one waits (its process alive), else a new one.
ViewParts TakeView();

}  // namespace browser::webkit
