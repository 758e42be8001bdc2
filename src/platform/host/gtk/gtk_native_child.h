// A native child that the GTK host can place: it hands over its widget.
#pragma once
#include <gtk/gtk.h>
#include "platform/host/host.h"
namespace host {
class GtkNativeChild : public NativeChild {
 public:
  virtual GtkWidget* Widget() = 0;
};
}  // namespace host
