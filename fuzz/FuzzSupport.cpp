#include "fuzz/FuzzSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace fuzz {
namespace {

QTemporaryDir* scratch = nullptr;

void quiet(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtFatalMsg) {
    fprintf(stderr, "qFatal: %s\n", qPrintable(text));
    abort();  // a fatal message is a finding: let libFuzzer see the crash
  }
}

}  // namespace

void startApplication() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Temporary folders on memory when there is one: every input is written to a file.
  const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
  scratch = new QTemporaryDir(base + QStringLiteral("/tikko-fuzz-XXXXXX"));
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    QDir(scratch->path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(scratch->filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(scratch->filePath(QStringLiteral("runtime"))));
  }
  qInstallMessageHandler(quiet);
  // Nearly every input is a file that cannot be read, which the program logs: lines nobody
  // reads here, made at every run.
  QLoggingCategory::setFilterRules(QStringLiteral("tikko.*=false"));
  static int argc = 1;
  static char name[] = "tikko-fuzz";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives as long as the process
  QApplication::setApplicationName(QStringLiteral("Tikko"));
}

bool standsForSpecialFile(const std::uint8_t* data, std::size_t size) {
  // fromRawData wraps the bytes without copying, so the comparison is by exact length and content.
  const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  return input == "#tikko:fifo" || input == "#tikko:zero" || input == "#tikko:sparse";
}

QString writeScratch(const std::uint8_t* data, std::size_t size, const QString& name) {
  const QString path = scratch->filePath(name);
  const QByteArray native = QFile::encodeName(path);
  ::unlink(native.constData());  // whatever the last input left there, a FIFO included
  const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
  if (input == "#tikko:fifo") {
    if (::mkfifo(native.constData(), 0600) != 0) abort();
    return path;
  }
  if (input == "#tikko:zero") {
    if (::symlink("/dev/zero", native.constData()) != 0) abort();
    return path;
  }
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) abort();  // the harness itself failed
  f.write(reinterpret_cast<const char*>(data), qint64(size));
  // The word stays as the first 13 bytes and resize extends the file to 2147483648 bytes; the
  // qint64 cast keeps the shift from overflowing int.
  if (input == "#tikko:sparse" && !f.resize(qint64(2) << 30)) abort();
  return path;
}

QString scratchDir() { return scratch->path(); }

}  // namespace fuzz
