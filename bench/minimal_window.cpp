// A window of the same shape as Kelvaro's: the same caption, client size and place, fixed
// border, font and controls at the same geometry, and nothing else -- no map, no artwork, no
// timer. bench/startup.py starts it beside the real program, so the real program's start-up
// time and memory can be read against what bringing up such a window costs Qt alone; built with
// Qt for WebAssembly as web_minimal_window, it is the web page's yardstick in bench/web_bench.py,
// for the bytes and the time to the first drawn frame.

#include <QApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QWidget>

namespace {

constexpr int FrameWidth = 2;

void AddPicture(QWidget* parent, const QString& name, const QRect& geometry) {
  auto* picture = new QFrame(parent);
  picture->setObjectName(name);
  picture->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  picture->setLineWidth(FrameWidth);
  picture->setGeometry(geometry);
}

void AddLabel(QWidget* parent, const QString& name, int top) {
  auto* label = new QLabel(QStringLiteral("Label1"), parent);
  label->setObjectName(name);
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setLineWidth(FrameWidth);
  label->setAlignment(Qt::AlignCenter);
  label->setGeometry(344, top, 113, 25);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);

  QWidget form(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  form.setObjectName(QStringLiteral("Form1"));
  form.setWindowTitle(QStringLiteral("Kelvaro"));
  QFont font;
  font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                    QStringLiteral("Noto Sans CJK JP")});
  font.setPointSize(12);
  form.setFont(font);
  form.setGeometry(99, 100, 469, 349);
  form.setFixedSize(469, 349);

  AddPicture(&form, QStringLiteral("Picture1"), QRect(8, 8, 323, 323));
  AddPicture(&form, QStringLiteral("Picture2"), QRect(344, 16, 68, 68));
  AddPicture(&form, QStringLiteral("Picture3"), QRect(344, 96, 36, 36));
  AddLabel(&form, QStringLiteral("Label1"), 136);
  AddLabel(&form, QStringLiteral("Label2"), 168);
  AddLabel(&form, QStringLiteral("Label3"), 200);
  auto* command = new QPushButton(QStringLiteral("地形再描画"), &form);
  command->setObjectName(QStringLiteral("Command1"));
  command->setGeometry(344, 232, 113, 33);

  // Qt for WebAssembly maximises a window that is plainly shown; elsewhere the two are the same.
  form.showNormal();
  return QApplication::exec();
}
