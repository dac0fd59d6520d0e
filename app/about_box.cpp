/*
 * Builds the About box from its dialog template, adding nothing.
 */
#include "app/about_box.h"

#include "res/resource_ids.h"

CAboutBox::CAboutBox(wxWindow* parent) : CTemplateDialog(parent, IDD_ABOUTBOX) {}
