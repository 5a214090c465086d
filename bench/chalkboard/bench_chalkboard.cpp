// One mouse move that draws a dot on the ChalkBoard at the widest chalk (8 pixels), timed
// move by move so that the median and the 99th percentile show: the goal is under 0.2 ms.
//   move+paint  the move event reaches the board, the dot goes into its surface, and the
//               dot's rectangle is painted at once, as if every move were painted on its own
//   move+loop   the move, then the event loop runs once and paints what it finds pending
// Runs headless: QT_QPA_PLATFORM defaults to offscreen.
#include "chalkboard/ChalkBoardWindow.h"
#include "support/Windows.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

ChalkBoardWindow* chalk = nullptr;

QPoint nextPoint() {
  static int n = 0;
  ++n;
  return QPoint(20 + (n * 37) % 560, 20 + (n * 23) % 260);
}

void sendMove(QWidget* board, QPoint p) {
  QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(board->mapToGlobal(p)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(board, &move);
}

void report(benchmark::State& state, std::vector<double>& micros) {
  std::sort(micros.begin(), micros.end());
  if (micros.empty()) return;
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

enum class Paint { Now, Loop };

template <Paint paint>
void moveDrawsDot(benchmark::State& state) {
  ChalkSurface* board = chalk->surface();
  std::vector<double> micros;
  micros.reserve(1 << 16);
  for (auto _ : state) {
    const QPoint p = nextPoint();
    const auto start = std::chrono::steady_clock::now();
    sendMove(board, p);
    if (paint == Paint::Now)
      board->repaint(QRect(p - QPoint(5, 5), QSize(11, 11)));
    else
      QApplication::processEvents();
    const auto end = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(s);
    micros.push_back(s * 1e6);
  }
  report(state, micros);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir programDir;
  QDir::setCurrent(programDir.path());

  chalk = &windows().chalkBoard();
  chalk->show();
  while (!chalk->windowHandle() || !chalk->windowHandle()->isExposed()) QApplication::processEvents();
  emit find<tk::Label>(chalk, "Large")->Click();  // 8 pixels wide
  ChalkSurface* board = chalk->surface();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(board->mapToGlobal(QPoint(10, 10))),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(board, &press);

  benchmark::RegisterBenchmark("chalkboard/move+paint", moveDrawsDot<Paint::Now>)->UseManualTime();
  benchmark::RegisterBenchmark("chalkboard/move+loop", moveDrawsDot<Paint::Loop>)->UseManualTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
