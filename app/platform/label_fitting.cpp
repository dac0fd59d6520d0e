#include "app/platform/label_fitting.h"

#include <algorithm>

#include <wx/stattext.h>

namespace {

// The room a label can grow into, up to the nearest sibling on that side
// (or the edge of a box around it, or of its parent), and a margin short.
constexpr int kLabelMargin = 4;

bool Overlap(int a_begin, int a_end, int b_begin, int b_end) {
  return a_begin < b_end && b_begin < a_end;
}

struct Room {
  int left, right, bottom;
};

Room RoomAround(wxWindow* label) {
  const wxRect own = label->GetRect();
  const wxSize parent = label->GetParent()->GetClientSize();
  Room room{0, parent.x, parent.y};
  for (wxWindow* other : label->GetParent()->GetChildren()) {
    if (other == label || !other->IsShown()) continue;
    const wxRect r = other->GetRect();
    if (r.Contains(own)) {  // a box around the label: its frame is a wall
      room.left = std::max(room.left, r.GetLeft() + kLabelMargin);
      room.right = std::min(room.right, r.GetRight() - kLabelMargin);
      room.bottom = std::min(room.bottom, r.GetBottom() - kLabelMargin);
      continue;
    }
    if (Overlap(own.GetTop(), own.GetBottom() + 1, r.GetTop(), r.GetBottom() + 1)) {
      if (r.GetLeft() > own.GetRight()) room.right = std::min(room.right, r.GetLeft() - kLabelMargin);
      if (r.GetRight() < own.GetLeft()) room.left = std::max(room.left, r.GetRight() + kLabelMargin);
    }
    if (Overlap(own.GetLeft(), own.GetRight() + 1, r.GetLeft(), r.GetRight() + 1) &&
        r.GetTop() > own.GetBottom()) {
      room.bottom = std::min(room.bottom, r.GetTop() - kLabelMargin);
    }
  }
  return room;
}

// A text of several words wraps at word boundaries to the width its
// template gave it; where its lines then need more height than it has and
// there is none below, it wraps wider, into the room to its right.
void WrapToFit(wxStaticText* label, const Room& room) {
  const wxString text = label->GetLabel();
  wxRect rect = label->GetRect();
  label->Wrap(rect.width);
  // A label's best size is kept from its first text; a wrapped one has
  // another.
  label->InvalidateBestSize();
  wxSize needed = label->GetBestSize();
  const bool tall = needed.y > rect.height && rect.GetTop() + needed.y > room.bottom;
  if (tall && room.right > rect.GetRight()) {
    label->SetLabel(text);
    rect.width = room.right - rect.GetLeft() + 1;
    label->Wrap(rect.width);
    label->InvalidateBestSize();
    needed = label->GetBestSize();
  }
  if (needed.y > rect.height && rect.GetTop() + needed.y <= room.bottom) rect.height = needed.y;
  label->SetSize(rect);
}

// One word that does not fit grows sideways, to the right first.
void WidenToFit(wxStaticText* label, const Room& room) {
  wxRect rect = label->GetRect();
  const wxSize needed = label->GetBestSize();
  const int more = needed.x - rect.width;
  if (rect.GetRight() + more <= room.right) {
    rect.width = needed.x;
  } else if (rect.GetLeft() - more >= room.left) {
    rect.x -= more;
    rect.width = needed.x;
  }
  label->SetSize(rect);
}

}  // namespace

void FitLabels(wxWindow* window) {
  for (wxWindow* child : window->GetChildren()) {
    FitLabels(child);
    auto* label = dynamic_cast<wxStaticText*>(child);
    if (!label) continue;
    const wxRect rect = label->GetRect();
    if (rect.width <= 0) continue;
    const wxSize needed = label->GetBestSize();
    if (needed.x <= rect.width && needed.y <= rect.height) continue;
    const Room room = RoomAround(label);
    if (needed.x > rect.width && label->GetLabel().Strip(wxString::both).Contains(" ")) {
      WrapToFit(label, room);
    } else {
      WidenToFit(label, room);
    }
  }
}
