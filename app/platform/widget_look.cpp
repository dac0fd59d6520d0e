#include "app/platform/widget_look.h"

#include <wx/textctrl.h>
#include <wx/window.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>

namespace {

// One style sheet for the whole screen, applied by class name.
void LoadStyleOnce() {
  static const bool loaded = [] {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(
        provider,
        "entry.tarvenna-narrow { padding-left: 2px; padding-right: 2px; }\n"
        "scrolledwindow.tarvenna-low-pane scrollbar slider {"
        " min-height: 10px; }\n",
        -1, nullptr);
    gtk_style_context_add_provider_for_screen(
        gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
        GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
    return true;
  }();
  (void)loaded;
}

void AddClass(wxTextCtrl* field, const char* style_class) {
  LoadStyleOnce();
  if (GtkWidget* widget = static_cast<GtkWidget*>(field->GetHandle())) {
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), style_class);
  }
}

}  // namespace

void MakeNarrowField(wxTextCtrl* field) { AddClass(field, "tarvenna-narrow"); }



void MakeLowPane(wxTextCtrl* pane) {
  AddClass(pane, "tarvenna-low-pane");
  GtkWidget* widget = static_cast<GtkWidget*>(pane->GetHandle());
  if (widget && GTK_IS_SCROLLED_WINDOW(widget)) {
    // An overlay bar shows only while the pointer moves over the text; the
    // user must see that there is more to read.
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
  }
}

void FrameLikeTextFields(wxWindow* window) {
  GtkWidget* widget = static_cast<GtkWidget*>(window->GetHandle());
  if (widget && GTK_IS_SCROLLED_WINDOW(widget)) {
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(widget), GTK_SHADOW_IN);
  }
}

#else

void MakeNarrowField(wxTextCtrl*) {}
void MakeLowPane(wxTextCtrl*) {}
void FrameLikeTextFields(wxWindow*) {}

#endif
