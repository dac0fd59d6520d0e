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

}  // namespace

void FitLabels(wxWindow* window) {
  for (wxWindow* child : window->GetChildren()) {
    FitLabels(child);
    auto* label = dynamic_cast<wxStaticText*>(child);
    if (!label) continue;
    wxRect rect = label->GetRect();
    const wxSize needed = label->GetBestSize();
    if (needed.x <= rect.width && needed.y <= rect.height) continue;
    const Room room = RoomAround(label);
    if (needed.x > rect.width) {
      const int more = needed.x - rect.width;
      if (rect.GetRight() + more <= room.right) {
        rect.width = needed.x;
      } else if (rect.GetLeft() - more >= room.left) {
        rect.x -= more;
        rect.width = needed.x;
      }
    }
    if (needed.y > rect.height && rect.GetTop() + needed.y <= room.bottom) {
      rect.height = needed.y;
    }
    label->SetSize(rect);
  }
}

