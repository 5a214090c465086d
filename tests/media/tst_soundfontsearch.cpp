// Where the tunes' SoundFont is looked for: beside the program first (how a Windows
// installation ships one), then Debian's, then FluidSynth's own default.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "media/SynthPool.h"

// Checks the list of candidate paths that the search returns, in order, for a given program folder
// and FluidSynth default. Each row names what to create in a temporary folder and what to expect;
// the test creates it, turns the "@" names into real paths and compares the lists. The Debian
// paths are expected whether or not such files exist on the machine.
class SoundFontSearchTest : public QObject {
  Q_OBJECT
 private slots:
  void order_data();
  void order();
};

void SoundFontSearchTest::order_data() {
  QTest::addColumn<QStringList>("programFiles");  // a name ending in "/" is a folder
  QTest::addColumn<QString>("fluidDefault");
  QTest::addColumn<QStringList>("expected");  // names in the program folder start with "@"

  const QStringList debian{QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
                           QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2")};
  const QString fluid = QStringLiteral("C:\\ProgramData\\soundfonts\\default.sf2");
  QTest::newRow("nothing beside the program") << QStringList{} << fluid << debian + QStringList{fluid};
  // The extension counts in either case, other files are left out, and the names come sorted
  // rather than in the order they were created.
  QTest::newRow("beside the program, by name, whatever the case")
      << QStringList{QStringLiteral("b.sf2"), QStringLiteral("A.SF2"), QStringLiteral("notes.txt")} << fluid
      << QStringList{QStringLiteral("@A.SF2"), QStringLiteral("@b.sf2")} + debian + QStringList{fluid};
  QTest::newRow("a folder named like a SoundFont is none")
      << QStringList{QStringLiteral("fonts.sf2/"), QStringLiteral("gm.sf2")} << fluid
      << QStringList{QStringLiteral("@gm.sf2")} + debian + QStringList{fluid};
  // An empty default adds no entry, so the list ends with Debian's paths.
  QTest::newRow("FluidSynth without a default") << QStringList{QStringLiteral("gm.sf2")} << QString()
                                                << QStringList{QStringLiteral("@gm.sf2")} + debian;
}

void SoundFontSearchTest::order() {
  QFETCH(QStringList, programFiles);
  QFETCH(QString, fluidDefault);
  QFETCH(QStringList, expected);
  // A new folder for each row, so that no row finds the files of another.
  QTemporaryDir program;
  QVERIFY(program.isValid());
  for (const QString& name : programFiles) {
    if (name.endsWith(u'/')) {
      QVERIFY(QDir(program.path()).mkdir(name.chopped(1)));
    } else {
      QFile file(program.filePath(name));
      // Opening for writing creates the file, and it stays empty: the name alone has to be enough
      // for the search.
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
  }
  // The folder's path is known only now, so "@gm.sf2" becomes that path plus "/gm.sf2". The
  // reference changes the list in place.
  for (QString& path : expected)
    if (path.startsWith(u'@')) path = program.filePath(path.mid(1));
  QCOMPARE(media::SynthPool::soundFontSearch(program.path(), fluidDefault), expected);
}

QTEST_APPLESS_MAIN(SoundFontSearchTest)
#include "tst_soundfontsearch.moc"
