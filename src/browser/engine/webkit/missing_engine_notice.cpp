/*
 * Builds the widget shown in place of a page: a centred, wrapped label with a fixed message and
 * the caller's reason, inside an event box that paints the background.
 */
#include "browser/engine/webkit/missing_engine_notice.h"

namespace browser::webkit {

GtkWidget* NewMissingEngineNotice(const std::string& reason) {
  // The reason ends up inside Pango markup, where a bare "<" or "&" would break the parse and lose
  // the whole message, not just the reason.
  gchar* why = g_markup_escape_text(reason.c_str(), -1);
  gchar* markup = g_strdup_printf(
      "<span size=\"x-large\" foreground=\"#f0f2f5\">页面无法显示</span>\n\n"
      "浏览器组件未能加载。请关闭一些程序后重新启动登录器，或重新安装。\n\n"
      "<span size=\"small\" foreground=\"#9aa3ae\">%s</span>",
      why);
  GtkWidget* label = gtk_label_new(nullptr);
  gtk_label_set_markup(GTK_LABEL(label), markup);
  g_free(markup);
  g_free(why);
  gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
  gtk_label_set_max_width_chars(GTK_LABEL(label), 40);
  gtk_widget_set_halign(label, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(label, GTK_ALIGN_CENTER);

  // The fault page's colours, on a box of its own that fills the view.
  GtkWidget* box = gtk_event_box_new();
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, "* { background-color: #1d2127; color: #d8dce3; font-size: 15px; }", -1,
                                  nullptr);
  // A provider added to one style context does not reach the widget's children, so the box and the
  // label each get it.
  for (GtkWidget* widget : {box, label})
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // Both style contexts hold their own reference by now; this drops the one from creation.
  g_object_unref(css);
  gtk_container_add(GTK_CONTAINER(box), label);
  gtk_widget_show_all(box);
  return box;
}

}  // namespace browser::webkit
