/* The floor of the start figure: a bare undecorated GTK window of the
 * launcher's size that paints one image surface and stays until ended.
 * Usage: baseline WIDTH HEIGHT */
#include <gtk/gtk.h>
#include <stdlib.h>

static cairo_surface_t *image;

static gboolean draw(GtkWidget *widget, cairo_t *cr, gpointer data) {
  (void)widget;
  (void)data;
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  return FALSE;
}

int main(int argc, char **argv) {
  int width = argc > 2 ? atoi(argv[1]) : 1223;
  int height = argc > 2 ? atoi(argv[2]) : 869;
  gdk_set_allowed_backends("x11");
  gtk_init(&argc, &argv);
  image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t *cr = cairo_create(image);
  cairo_set_source_rgb(cr, 0.5, 0.1, 0.1);
  cairo_paint(cr);
  cairo_destroy(cr);
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "baseline");
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_widget_set_app_paintable(window, TRUE);
  gtk_window_move(GTK_WINDOW(window), 0, 0);
  gtk_window_set_default_size(GTK_WINDOW(window), width, height);
  g_signal_connect(window, "draw", G_CALLBACK(draw), NULL);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  gtk_widget_show(window);
  gtk_main();
  return 0;
}
