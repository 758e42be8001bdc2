/* The baseline for the startup figure: a bare undecorated GTK window of the
 * launcher's size that paints one image surface, and reports its first paint
 * on screen exactly as the launcher does, then exits.
 * Usage: baseline WIDTH HEIGHT */
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static cairo_surface_t *image;

static void after_paint(GdkFrameClock *clock, gpointer data) {
  (void)clock;
  (void)data;
  struct timespec ts;
  gdk_display_sync(gdk_display_get_default());
  clock_gettime(CLOCK_MONOTONIC, &ts);
  fprintf(stderr, "velnariquorleth: first paint \"baseline\" %dx%d at %.6f\n", cairo_image_surface_get_width(image),
          cairo_image_surface_get_height(image), (double)ts.tv_sec + (double)ts.tv_nsec / 1e9);
  fflush(stderr);
  exit(0);
}

static gboolean draw(GtkWidget *widget, cairo_t *cr, gpointer data) {
  (void)data;
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, image, 0, 0);
  cairo_paint(cr);
  g_signal_connect(gtk_widget_get_frame_clock(widget), "after-paint", G_CALLBACK(after_paint), NULL);
  return FALSE;
}

int main(int argc, char **argv) {
  int width = argc > 2 ? atoi(argv[1]) : 1223;
  int height = argc > 2 ? atoi(argv[2]) : 869;
  g_setenv("GDK_SCALE", "1", TRUE);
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
  gtk_widget_show(window);
  gtk_main();
  return 0;
}
