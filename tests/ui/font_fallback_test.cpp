// Which font the window's texts come out in, for a given set of installed fonts: the first of
// the families the window asks for that is installed, and where none is, whatever Japanese font
// there is. Each row runs font_probe under a fontconfig setup that lists only the row's files,
// so the outcome does not depend on the fonts of the machine.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString IpaPGothic = QStringLiteral("/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf");
const QString NotoSansCjk =
    QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
// Japanese, but none of the families the window names.
const QString NotoSerifCjk =
    QStringLiteral("/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc");
const QString DejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

QString PackageOf(const QString& file) {
  if (file == IpaPGothic) return QStringLiteral("fonts-ipafont-gothic");
  if (file == DejaVuSans) return QStringLiteral("fonts-dejavu-core");
  return QStringLiteral("fonts-noto-cjk");
}

// A fontconfig setup in folder that lists only files, with its cache there too, so that no cache
// of the machine's or the user's is written. Empty on success, otherwise what went wrong.
QString WriteFontconfig(const QString& folder, const QStringList& files) {
  const QString fonts = folder + QStringLiteral("/fonts");
  if (!QDir().mkpath(fonts)) return QStringLiteral("cannot make ") + fonts;
  for (const QString& file : files) {
    if (!QFile::exists(file))
      return file + QStringLiteral(" is missing: install ") + PackageOf(file);
    if (!QFile::link(file, fonts + '/' + QFileInfo(file).fileName()))
      return QStringLiteral("cannot link ") + file;
  }
  QFile config(folder + QStringLiteral("/fonts.conf"));
  if (!config.open(QIODevice::WriteOnly)) return config.errorString();
  config.write(
      QStringLiteral("<?xml version=\"1.0\"?>\n"
                     "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                     "<fontconfig><dir>%1</dir><cachedir>%2/cache</cachedir></fontconfig>\n")
          .arg(fonts, folder)
          .toUtf8());
  return {};
}

}  // namespace

class FontFallbackTest final : public QObject {
  Q_OBJECT

 private slots:
  void textsComeOutInTheFirstInstalledFamily_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("family");  // empty: none of the families the window names
    QTest::addColumn<bool>("shown");      // the Japanese texts have their glyphs

    QTest::newRow("IPAPGothic, the stand-in listed first, over Noto Sans CJK JP")
        << QStringList{NotoSansCjk, IpaPGothic, DejaVuSans} << QStringLiteral("IPAPGothic") << true;
    QTest::newRow("without IPA fonts, Noto Sans CJK JP")
        << QStringList{NotoSansCjk, DejaVuSans} << QStringLiteral("Noto Sans CJK JP") << true;
    QTest::newRow("a named family over a Japanese font the window does not name")
        << QStringList{NotoSerifCjk, IpaPGothic} << QStringLiteral("IPAPGothic") << true;
    QTest::newRow("no named family: the glyphs come from another Japanese font")
        << QStringList{DejaVuSans, NotoSerifCjk} << QString() << true;
    QTest::newRow("only a Latin font: no glyphs for the texts")
        << QStringList{DejaVuSans} << QString() << false;
  }

  void textsComeOutInTheFirstInstalledFamily() {
    QFETCH(QStringList, files);
    QFETCH(QString, family);
    QFETCH(bool, shown);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString wrong = WriteFontconfig(folder.path(), files);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"),
                       folder.filePath(QStringLiteral("fonts.conf")));
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/font_probe"),
                {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    QVERIFY2(probe.waitForFinished(60000), qPrintable(probe.errorString()));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
    const QStringList answer = QString::fromUtf8(probe.readAllStandardOutput()).split('\n');
    QCOMPARE(answer.size(), 3);

    const QStringList named{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                            QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                            QStringLiteral("Yu Gothic UI")};
    if (family.isEmpty()) {
      QVERIFY2(!named.contains(answer[0]), qPrintable(answer[0]));
    } else {
      QCOMPARE(answer[0], family);
    }
    QCOMPARE(answer[1] == QStringLiteral("1"), shown);
  }
};

QTEST_GUILESS_MAIN(FontFallbackTest)
#include "font_fallback_test.moc"
