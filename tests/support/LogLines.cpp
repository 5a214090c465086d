/*
 * Swaps in a message handler that gathers one category's texts in file-level state and hands other
 * messages to the handler it replaced, which the destructor puts back.
 */
#include "support/LogLines.h"

#include <QByteArray>
#include <QtGlobal>

namespace {

QByteArray watched;
QStringList seen;
QtMessageHandler previous = nullptr;

void keep(QtMsgType type, const QMessageLogContext& where, const QString& text) {
  if (where.category && watched == where.category) seen << text;
  else if (previous) previous(type, where, text);
}

}  // namespace

LogLines::LogLines(const char* category) {
  watched = category;
  seen.clear();
  previous = qInstallMessageHandler(keep);
}

LogLines::~LogLines() {
  qInstallMessageHandler(previous);
  watched.clear();
}

QStringList LogLines::lines() const { return seen; }
