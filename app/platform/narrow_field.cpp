/*
 * On GTK, adds one CSS provider with a two-pixel side padding to the field's style, at application
 * priority so that it outranks the theme; elsewhere it does nothing.
 */
#include "app/platform/narrow_field.h"

#include <wx/textctrl.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

void MakeNarrowField(wxTextCtrl* field) {
#ifdef __WXGTK__
  // Made on the first call and shared by every field after.
  static GtkCssProvider* thin = [] {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(
        provider, "entry { padding-left: 2px; padding-right: 2px; }", -1, nullptr);
    return provider;
  }();
  if (GtkWidget* widget = static_cast<GtkWidget*>(field->GetHandle())) {
    gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                   GTK_STYLE_PROVIDER(thin),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
#else
  (void)field;
#endif
}
