// What a page may be granted when it asks its browser for more than showing
// itself. Every engine answers every request, through this one rule: an
// engine that left one unanswered would let its own default decide (WebKit
// grants the pointer lock then). Nothing a page in the launcher needs asks
// for the camera, the microphone, the screen, the player's position,
// notifications, what the clipboard holds, the media devices or protected
// media: all refused. The pointer lock is a game's (a view that turns with
// the mouse), and so it is granted as browsers grant it: only in the game
// view, only for a click of the player's in the page, and after the player
// let go of it (Escape, or the window losing focus) not again before a new
// click there; a key is not enough. The login view never holds the pointer.
#pragma once

#include <cstdint>

#include "browser/engine/page_rules/player_action.h"

namespace browser::page_rules {

// What pages ask for, under both engines' names for them.
enum class Permission {
  PointerLock,      // requestPointerLock()
  Camera,           // getUserMedia video
  Microphone,       // getUserMedia audio
  ScreenCapture,    // getDisplayMedia
  MediaDevices,     // the list of cameras and microphones
  Geolocation,
  Notifications,
  ClipboardRead,    // navigator.clipboard.read*, a paste the page starts
  ProtectedMedia,   // encrypted media's key systems
  MediaPlugins,     // an engine's offer to install what plays a media type
  StorageAccess,    // a frame's access to its own site's stored data
  Sensors,          // motion, orientation, MIDI, fonts, windows, files...
  Other,            // any kind an engine adds later
};

// For diagnostic lines.
inline const char* NameOf(Permission what) {
  switch (what) {
    case Permission::PointerLock: return "the pointer lock";
    case Permission::Camera: return "the camera";
    case Permission::Microphone: return "the microphone";
    case Permission::ScreenCapture: return "the screen";
    case Permission::MediaDevices: return "the list of media devices";
    case Permission::Geolocation: return "the player's position";
    case Permission::Notifications: return "notifications";
    case Permission::ClipboardRead: return "the clipboard";
    case Permission::ProtectedMedia: return "protected media";
    case Permission::MediaPlugins: return "media plugins";
    case Permission::StorageAccess: return "a frame's stored data";
    case Permission::Sensors: return "a device's sensors";
    case Permission::Other: break;
  }
  return "something else";
}

// Times are milliseconds of one monotonic clock.
class PermissionRule {
 public:
  // A press of a mouse button inside the page.
  void ButtonPressed(std::int64_t nowMs) {
    clicked_ = true;
    clickedAt_ = nowMs;
  }
  // The player let go of the pointer (Escape), or the view lost the focus:
  // the click before it no longer counts.
  void PointerReleased() { clicked_ = false; }

  // A page asks; true grants it. `mayHoldPointer`: the view is the game
  // view. One click grants the pointer once.
  bool Grant(Permission what, bool mayHoldPointer, std::int64_t nowMs) {
    if (what != Permission::PointerLock || !mayHoldPointer) return false;
    if (!clicked_ || !StillActing(clickedAt_, nowMs)) return false;
    clicked_ = false;
    return true;
  }

 private:
  bool clicked_ = false;
  std::int64_t clickedAt_ = 0;
};

}  // namespace browser::page_rules
