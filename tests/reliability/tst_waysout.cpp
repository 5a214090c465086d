// The real program, ended every way it can end while its own threads are busy (the board's
// sounds still being decoded, the sound card playing): it ends as it should, and nothing
// touches an object that is already gone (the sanitizers' build reports that as a failure).
#include "platform/SingleCopy.h"
#include "support/ProgramDir.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {

constexpr int refusedStarts = 100;
constexpr int startsAtOnce = 4;

// What the sanitizers print when they find a fault; a build without them prints neither.
bool sanitizerReport(const QByteArray& output) {
  return output.contains("ERROR: AddressSanitizer") || output.contains("ERROR: LeakSanitizer") ||
         output.contains("runtime error:");
}

}  // namespace

class WaysOutTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void refusedCopiesEndCleanly();

 private:
  QProcessEnvironment environment() const;
  std::unique_ptr<QProcess> startProgram() const;

  QTemporaryDir runtime_;
  ProgramDir dir_{ProgramDir::Seed::Assets};  // the bundled sounds: plenty to decode
};

void WaysOutTest::initTestCase() {
  QVERIFY(runtime_.isValid());
  QVERIFY(QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));  // where the guard lives
}

QProcessEnvironment WaysOutTest::environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
  return env;
}

std::unique_ptr<QProcess> WaysOutTest::startProgram() const {
  auto program = std::make_unique<QProcess>();
  program->setProcessEnvironment(environment());
  program->setWorkingDirectory(dir_.path());
  program->setProcessChannelMode(QProcess::MergedChannels);
  program->start(QStringLiteral(TIKKO_PROGRAM), {});
  return program;
}

// A later copy ends at once, while the decoding it started at its first line is under way.
// This test holds the program directory's guard itself, as a first copy would.
void WaysOutTest::refusedCopiesEndCleanly() {
  platform::SingleCopy first(dir_.path());
  QCOMPARE(first.standing(), platform::SingleCopy::Standing::First);
  for (int started = 0; started < refusedStarts; started += startsAtOnce) {
    std::vector<std::unique_ptr<QProcess>> copies;
    for (int i = 0; i < startsAtOnce; ++i) copies.push_back(startProgram());
    for (const auto& copy : copies) {
      // The event loop runs meanwhile: the guard takes each copy's call.
      if (copy->state() != QProcess::NotRunning) {
        QSignalSpy finished(copy.get(), &QProcess::finished);
        QVERIFY2(finished.wait(60000), "a refused copy did not end");
      }
      const QByteArray output = copy->readAll();
      const QByteArray what = "start " + QByteArray::number(started) + ": " + output.right(3000);
      QVERIFY2(copy->exitStatus() == QProcess::NormalExit, what.constData());
      QVERIFY2(copy->exitCode() == 1 && output.contains("already runs"), what.constData());
      QVERIFY2(!sanitizerReport(output), what.constData());
    }
  }
}

QTEST_MAIN(WaysOutTest)
#include "tst_waysout.moc"
