#pragma once
// The lines one logging category writes while it lives, at the levels the program has on
// when nobody asks for more (no filter rule is changed): what a parent's bug report would
// carry. Messages of other categories go on to the handler that was there. One at a time.

#include <QStringList>

class LogLines {
 public:
  explicit LogLines(const char* category);
  ~LogLines();
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  QStringList lines() const;
};
