// Where the board looks for the volume-control program of Windows.
#include <QTest>

#include <set>

#include "platform/VolumeProgramPath.h"

// Each row gives a system folder, the files that exist and the path expected back. The existing
// files are a set in memory, asked through a callback passed to the chooser, so the choice between
// Windows paths is checked without looking at the disk.
class VolumePathTest : public QObject {
  Q_OBJECT
 private slots:
  void choice_data();
  void choice();
};

void VolumePathTest::choice_data() {
  QTest::addColumn<QString>("systemFolder");
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<QString>("chosen");

  const QString classic = QStringLiteral("c:\\windows\\sndvol32.exe");
  const QString system = QStringLiteral("C:\\Windows\\system32");
  const QString mixer = QStringLiteral("C:\\Windows\\system32\\SndVol.exe");
  QTest::newRow("classic place only") << system << QStringList{classic} << classic;
  QTest::newRow("both: the classic place first") << system << QStringList{mixer, classic} << classic;
  QTest::newRow("today's mixer in the system folder") << system << QStringList{mixer} << mixer;
  QTest::newRow("neither: the classic path, to be told missing") << system << QStringList{} << classic;
  // The folder already ends in a backslash: adding a second would ask for a name not in the set,
  // and the classic path would come back.
  QTest::newRow("system folder with its separator")
      << QStringLiteral("D:\\WinNT\\System32\\") << QStringList{QStringLiteral("D:\\WinNT\\System32\\SndVol.exe")}
      << QStringLiteral("D:\\WinNT\\System32\\SndVol.exe");
  // An empty folder joined with the name would give exactly the file listed here, yet the classic
  // path must win.
  QTest::newRow("system folder unknown") << QString() << QStringList{QStringLiteral("\\SndVol.exe")} << classic;
  QTest::newRow("mixer elsewhere than the system folder")
      << system << QStringList{QStringLiteral("C:\\Windows\\SndVol.exe")} << classic;
}

void VolumePathTest::choice() {
  QFETCH(QString, systemFolder);
  QFETCH(QStringList, files);
  QFETCH(QString, chosen);
  std::set<std::wstring> existing;
  for (const QString& f : files) existing.insert(f.toStdWString());
  // Names match exactly, case included, so rows must spell a path as the chooser builds it.
  const auto isFile = [&existing](const std::wstring& path) { return existing.contains(path); };
  QCOMPARE(QString::fromStdWString(platform::chooseVolumeProgram(systemFolder.toStdWString(), isFile)),
           chosen);
}

QTEST_APPLESS_MAIN(VolumePathTest)
#include "tst_volumepath.moc"
