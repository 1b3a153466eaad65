/*
 * Reads the window through Qt's accessibility interfaces and compares roles, names and
 * descriptions with fixed texts. For each test and each data row, init builds a fresh fixture,
 * loads an all-grass map and waits for the window to be exposed, and cleanup takes it all down
 * again. Tests of a single control look it up by object name through InterfaceOf; the others start
 * at the window's own interface and walk down the tree or ask what lies at a screen point.
 */
#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "tests/ui/form_fixture.h"
#include "ui/accessible_roles.h"

namespace {

// Text for failure messages, such as QLabel "Label1". An interface need not have a QObject behind
// it; such a node prints as ? with an empty name. Both values go into one arg call, so a percent
// sign in the first is not taken for a placeholder.
QString Describe(QAccessibleInterface* node) {
  const QObject* object = node->object();
  return QStringLiteral("%1 \"%2\"")
      .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?"),
           object ? object->objectName() : QString());
}

}  // namespace

// What a screen reader learns about each control of the window.
class AccessibilityTest final : public QObject {
  Q_OBJECT

 private slots:
  // As the program does, before any widget exists.
  void initTestCase() { InstallAccessibleRoles(); }
  void init();
  void cleanup();

  void windowIsAWindow();
  void pictures_data();
  void pictures();
  void mapIsOneStop();
  void everyStopHasAName();
  void labelsSpeakTheirText_data();
  void labelsSpeakTheirText();
  void buttonSpeaksItsCaption();

 private:
  // Null when no widget has that object name, so callers verify the result before using it. Qt
  // owns the interface; callers must not delete it.
  QAccessibleInterface* InterfaceOf(const QString& objectName) const;

  std::unique_ptr<FormFixture> Fixture;
  // Points into Fixture, so it is valid only between init and cleanup.
  Form1* Window = nullptr;
};

void AccessibilityTest::init() {
  Fixture = std::make_unique<FormFixture>();
  Window = &Fixture->Window;
  // All grass with the unit in the top-left cell, so a press on the cell to its right starts a
  // one-step move.
  LoadMap(*Window, OpenGrass(0, 0));
  Window->show();
  // mapIsOneStop asks for points in screen coordinates, so the window must be on screen before a
  // test body runs.
  QVERIFY(QTest::qWaitForWindowExposed(Window));
}

void AccessibilityTest::cleanup() {
  Window = nullptr;
  Fixture.reset();
}

QAccessibleInterface* AccessibilityTest::InterfaceOf(const QString& objectName) const {
  auto* widget = Window->findChild<QWidget*>(objectName);
  return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

void AccessibilityTest::windowIsAWindow() {
  // A plain top-level widget is a client area, which a screen reader does not announce.
  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Window);
  QVERIFY(window);
  QCOMPARE(window->role(), QAccessible::Window);
  QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Kelvaro"));
}

void AccessibilityTest::pictures_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QAccessible::Role>("role");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("description");

  QTest::newRow("the map says what a press does")
      << "Picture1" << QAccessible::Canvas << QStringLiteral("マップ")
      << QStringLiteral("移動できるマスを押すと、ユニットがそのマスまで移動します");
  QTest::newRow("the tile sheet names the terrains")
      << "Picture2" << QAccessible::Graphic << QStringLiteral("地形の絵")
      << QStringLiteral("草地、森、荒れ地、水の四種類の地形です");
  QTest::newRow("the unit marker says what it stands for")
      << "Picture3" << QAccessible::Graphic << QStringLiteral("ユニットの絵")
      << QStringLiteral("マップの上でユニットを表す顔です");
}

void AccessibilityTest::pictures() {
  QFETCH(QString, control);
  QFETCH(QAccessible::Role, role);
  QFETCH(QString, name);
  QFETCH(QString, description);

  QAccessibleInterface* picture = InterfaceOf(control);
  QVERIFY(picture);
  QCOMPARE(picture->role(), role);
  QCOMPARE(picture->text(QAccessible::Name), name);
  QCOMPARE(picture->text(QAccessible::Description), description);
}

void AccessibilityTest::mapIsOneStop() {
  // The drawing area inside the map's frame is a widget of its own; a screen reader must meet
  // the map once, whether it walks the tree or asks what lies under the pointer.
  QAccessibleInterface* map = InterfaceOf(QStringLiteral("Picture1"));
  QVERIFY(map);
  QCOMPARE(map->childCount(), 0);
  // Both rect and childAt use screen coordinates, so no mapping is needed. The centre lies on the
  // drawing area, which would be returned here if the map exposed it as a child.
  QCOMPARE(map->childAt(map->rect().center().x(), map->rect().center().y()), nullptr);

  QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Window);
  const QPoint mapCentre = map->rect().center();
  QAccessibleInterface* underPointer = window->childAt(mapCentre.x(), mapCentre.y());
  QVERIFY(underPointer);
  QCOMPARE(underPointer->object(), map->object());
}

void AccessibilityTest::everyStopHasAName() {
  // A breadth-first walk: nodes leave at the front and their children join at the back, so the
  // window itself is checked first. The first nameless node ends the test.
  QList<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(Window)};
  while (!pending.isEmpty()) {
    QAccessibleInterface* node = pending.takeFirst();
    QVERIFY2(!node->text(QAccessible::Name).isEmpty(),
             qPrintable(Describe(node) + QStringLiteral(" has no accessible name")));
    for (int index = 0; index < node->childCount(); ++index) pending.append(node->child(index));
  }
}

void AccessibilityTest::labelsSpeakTheirText_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("textAfterMove");

  // Cell (1, 2) is grass; the one-step move to (1, 0) leaves 7 - 1 points.
  QTest::newRow("cell readout") << "Label1" << QStringLiteral("横－1 縦－2");
  QTest::newRow("cost readout") << "Label2" << QStringLiteral("必要移動力－1");
  QTest::newRow("points left") << "Label3" << QStringLiteral("残り移動力－6");
}

void AccessibilityTest::labelsSpeakTheirText() {
  QFETCH(QString, control);
  QFETCH(QString, textAfterMove);

  // Fetched before the move and read again after it, so the new text has to come through the same
  // interface, not through a fresh lookup.
  QAccessibleInterface* label = InterfaceOf(control);
  QVERIFY(label);
  QCOMPARE(label->role(), QAccessible::StaticText);
  // The three labels all start with this text, Label2 and Label3 included.
  QCOMPARE(label->text(QAccessible::Name), QStringLiteral("Label1"));

  // With 32-pixel cells, (40, 72) lies in column 1, row 2, the cell of the readout; the press at
  // (40, 8) lies in column 1, row 0, just right of the unit.
  Window->Picture1_MouseMove(40.0f, 72.0f);
  Window->Picture1_MouseDown(40.0f, 8.0f);
  // Called directly, so the step does not wait for the timer's interval. Stopping the timer
  // afterwards keeps a later tick from changing the labels.
  Window->Timer1_Timer();
  Window->findChild<QTimer*>(QStringLiteral("Timer1"))->stop();

  QCOMPARE(qobject_cast<QLabel*>(label->object())->text(), textAfterMove);
  QCOMPARE(label->text(QAccessible::Name), textAfterMove);
}

void AccessibilityTest::buttonSpeaksItsCaption() {
  QAccessibleInterface* button = InterfaceOf(QStringLiteral("Command1"));
  QVERIFY(button);
  QCOMPARE(button->role(), QAccessible::Button);
  QCOMPARE(button->text(QAccessible::Name), QStringLiteral("地形再描画"));
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
