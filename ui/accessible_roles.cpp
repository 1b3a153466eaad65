#include "ui/accessible_roles.h"

#include <QAccessibleWidget>

#include "ui/form1.h"
#include "ui/map_surface.h"
#include "ui/picture_holder.h"

namespace {

// A picture surface without accessible children: the map's drawing area is a widget only so
// that pointer positions come in its own coordinates, and a screen reader reaching it would
// find an unnamed second stop where the user sees one map.
class PictureAccessible final : public QAccessibleWidget {
 public:
  PictureAccessible(QWidget* picture, QAccessible::Role role) : QAccessibleWidget(picture, role) {}

  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* RoleInterface(const QString&, QObject* object) {
  // A plain top-level QWidget would be a client area, which a screen reader does not announce
  // as a window; QMainWindow and QDialog get the window role the same way.
  if (auto* window = qobject_cast<Form1*>(object))
    return new QAccessibleWidget(window, QAccessible::Window);
  if (auto* map = qobject_cast<MapSurface*>(object))
    return new PictureAccessible(map, QAccessible::Canvas);
  if (auto* holder = qobject_cast<PictureHolder*>(object))
    return new PictureAccessible(holder, QAccessible::Graphic);
  return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
  QAccessible::installFactory(RoleInterface);
}
