#include "ui/accessible_roles.h"

#include <QAccessibleWidget>

#include "ui/form1.h"
#include "ui/map_surface.h"
#include "ui/picture_holder.h"

namespace {

// The map without accessible children: its drawing area and its hidden scroll bars are widgets
// only because the map is a scroll area, and a screen reader reaching them would find unnamed
// further stops where the user sees one map.
class MapAccessible final : public QAccessibleWidget {
 public:
  explicit MapAccessible(MapSurface* map) : QAccessibleWidget(map, QAccessible::Canvas) {}

  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

QAccessibleInterface* RoleInterface(const QString&, QObject* object) {
  // A plain top-level QWidget would be a client area, which a screen reader does not announce
  // as a window; QMainWindow and QDialog get the window role the same way.
  if (auto* window = qobject_cast<Form1*>(object))
    return new QAccessibleWidget(window, QAccessible::Window);
  if (auto* map = qobject_cast<MapSurface*>(object)) return new MapAccessible(map);
  if (auto* holder = qobject_cast<PictureHolder*>(object))
    return new QAccessibleWidget(holder, QAccessible::Graphic);
  return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
  QAccessible::installFactory(RoleInterface);
}
