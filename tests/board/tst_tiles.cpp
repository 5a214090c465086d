// The letter and number tiles and the board's other click responses, clicked as a person
// clicks them and heard through the real engine.
#include "app/BoardWindow.h"
#include "board/BoardDir.h"
#include "media/AudioEngine.h"
#include "platform/MessageBox.h"
#include "support/Heard.h"
#include "support/Windows.h"
#include "toolkit/Units.h"

#include <QFontInfo>
#include <QTest>
#include <optional>
#include <QWindow>
#include <memory>

namespace {

// One expected tile. The name finds the label on the board, left and top are in twips, and text is
// the caption Label1 must show after a click, unlike caption, which is printed on the tile itself.
struct TileCase {
  QString name, caption;
  int left, top;
  tk::BgrColor colour;
  int slot;
  QString text;
};

// The tiles as a person describes them: four rows, 840 twips apart, colours cycling green,
// yellow, cyan, red, magenta with "9" yellow; letters speak from slots 1 to 26, numbers 1 to
// 9 from 31 to 39 and 10 from 30.
std::vector<TileCase> tileCases() {
  // The bytes run blue, green, red from the high end, so 0x0000FFFF is yellow and 0x00FFFF00 is
  // cyan.
  constexpr tk::BgrColor cycle[] = {0x0000FF00, 0x0000FFFF, 0x00FFFF00, 0x000000FF, 0x00FF00FF};
  struct Row {
    int first, count, top, left;
  };
  // first continues the count from row to row: 9 + 9 + 8 gives the 26 letters, and the last row
  // holds the ten numbers.
  constexpr Row rows[] = {{0, 9, 1560, 1080}, {9, 9, 2400, 1080}, {18, 8, 3240, 1560}, {26, 10, 4080, 720}};
  std::vector<TileCase> cases;
  for (const Row& row : rows) {
    for (int i = 0; i < row.count; ++i) {
      // For "M", i is 3 in the second row, so k is 12: slot 13, left 1080 + 3 * 840 = 3600, top
      // 2400, colour cycle[2], cyan.
      const int k = row.first + i;
      TileCase t;
      if (k < 26) {
        const QChar letter(u'A' + k);
        t.name = t.caption = letter;
        t.slot = k + 1;
        t.text = QString(letter) + u' ' + letter.toLower();
      } else {
        // k runs from 26 to 35 here, giving 1 to 10.
        const int number = k - 25;
        t.name = QStringLiteral("C%1").arg(number);
        t.caption = t.text = QString::number(number);
        t.slot = number == 10 ? 30 : 30 + number;
      }
      t.left = row.left + 840 * i;
      t.top = row.top;
      // "C9" has k = 34, which the cycle alone would make magenta (34 % 5 = 4).
      t.colour = t.name == u"C9" ? 0x0000FFFF : cycle[k % 5];
      cases.push_back(t);
    }
  }
  return cases;
}

// Positions are given in twips within the client area, while mouse events need pixels within the
// whole window; mapTo() adds the client area's offset.
QPoint clientPoint(const BoardWindow& board, int xTwips, int yTwips) {
  return board.client()->mapTo(&board, QPoint(tk::toPixels(xTwips), tk::toPixels(yTwips)));
}

// A click as the window system delivers it: to whatever lies at that place.
void clickAt(BoardWindow& board, int xTwips, int yTwips) {
  // Sending to the window handle rather than to a widget leaves the choice of receiver to Qt, so a
  // control lying on top of another gets the click.
  QTest::mouseClick(board.windowHandle(), Qt::LeftButton, {}, clientPoint(board, xTwips, yTwips));
}

constexpr char unchanged[] = "before";

}  // namespace

// Lets TileCase travel through a QTest data column and come back out of QFETCH.
Q_DECLARE_METATYPE(TileCase)

class TilesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();

  void layout_data() { tileData(); }
  void layout();
  void click_data() { tileData(); }
  void click();
  void sameTileTwice();
  void responses_data();
  void responses();
  void missingFile_data();
  void missingFile();
  void label1SizesItself();

 private:
  // Replaces the whole fixture; a file named in removed is gone before the board starts.
  void start(const QString& removed = {});
  void tileData();
  // What the last response left: the picture's file, the caption, the slots still playing.
  void verifyResponse(const QString& picture, const QString& caption, int slot);

  std::optional<WindowFixture> fixture_;
  // Owned through fixture_, so it is valid only until the next reset; start() sets it anew
  // together with board_.
  const BoardDir* dir_ = nullptr;  // the fixture's
  BoardWindow* board_ = nullptr;
};

void TilesTest::initTestCase() {
  useManualAudio();
  start();
}

void TilesTest::cleanupTestCase() {
  // The messages belong to the fixture, so they are checked before it is reset.
  QVERIFY2(fixture_->messages().isEmpty(), qPrintable(fixture_->messages().join(u'\n')));
  fixture_.reset();
}

void TilesTest::start(const QString& removed) {
  if (fixture_) QVERIFY2(fixture_->messages().isEmpty(), qPrintable(fixture_->messages().join(u'\n')));
  fixture_.reset();
  auto dir = std::make_unique<BoardDir>();
  // Taken before the move, which leaves dir null.
  dir_ = dir.get();
  fixture_.emplace(std::move(dir));
  if (!removed.isEmpty()) QVERIFY(dir_->remove(removed));
  board_ = &fixture_->startUp();
  QVERIFY(QTest::qWaitForWindowExposed(board_));
}

// Each case starts from a known board: nothing playing, and a picture and caption that no
// response gives.
void TilesTest::init() {
  // The slot tones last 200 ms, so pulling 400 ms runs out whatever the previous case started.
  listen(400);
  find<tk::Image>(board_, "Image1")->setPicture(QPixmap());
  find<tk::Image>(board_, "Image1")->setPictureSource(QLatin1String(unchanged));
  find<tk::Label>(board_, "Label1")->setCaption(QLatin1String(unchanged));
}

void TilesTest::tileData() {
  QTest::addColumn<TileCase>("tile");
  for (const TileCase& t : tileCases()) QTest::newRow(qPrintable(t.name)) << t;
}

void TilesTest::verifyResponse(const QString& picture, const QString& caption, int slot) {
  // init() stores the marker without a directory, so it is compared bare; a real picture is
  // expected with its full path.
  QCOMPARE(find<tk::Image>(board_, "Image1")->pictureSource(),
           picture == QLatin1String(unchanged) ? picture : dir_->path() + picture);
  QCOMPARE(find<tk::Label>(board_, "Label1")->caption(), caption);
  // These 300 ms outlast a 200 ms tone, so a caller that wants to see which slot is playing must
  // ask before calling this.
  const auto mix = listen(300);
  if (slot == 0) {
    QVERIFY(playingSlots(*board_).empty());
    QCOMPARE(peak(mix), 0.0f);
    return;
  }
  const Match heard = findSound(mix, AudioEngine::instance().sampleRate(), dir_->wav(slot));
  QVERIFY2(heard.found, qPrintable(QStringLiteral("slot %1 not heard (score %2)").arg(slot).arg(heard.score)));
  // The sound may begin at most one engine period into the mix, which holds only if nothing was
  // pulled between the click and this call.
  QVERIFY2(heard.frame <= AudioEngine::instance().periodFrames(),
           qPrintable(QStringLiteral("slot %1 starts late, at frame %2").arg(slot).arg(heard.frame)));
  // Finding the sound is not enough: a response that started it twice would pass the checks above.
  QCOMPARE(countSound(mix, AudioEngine::instance().sampleRate(), dir_->wav(slot)), 1);
}

void TilesTest::layout() {
  QFETCH(TileCase, tile);
  auto* label = board_->findChild<tk::Label*>(tile.name);
  QVERIFY(label);
  // Each tile is 615 twips square, which leaves a gap of 225 twips to its neighbour at the 840
  // twip spacing.
  QCOMPARE(label->geometry(), tk::twipsRect(tile.left, tile.top, 615, 615));
  QCOMPARE(label->caption(), tile.caption);
  QVERIFY(label->autoFillBackground());
  QCOMPARE(label->palette().color(QPalette::Window), tk::toColor(tile.colour));
  // Not the board's white text: the toolkit's default.
  QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
  QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Liberation Sans"));
  QCOMPARE(label->font().pointSizeF(), 24.0);
  QVERIFY(label->alignment().testFlag(Qt::AlignHCenter));
}

void TilesTest::click() {
  QFETCH(TileCase, tile);
  // 307 is about half of 615, so the click lands in the middle of the tile.
  clickAt(*board_, tile.left + 307, tile.top + 307);
  QCOMPARE(playingSlots(*board_), std::vector<int>{tile.slot});
  verifyResponse(QStringLiteral("/TEDDY.ICO"), tile.text, tile.slot);
}

void TilesTest::sameTileTwice() {
  clickAt(*board_, 3600 + 300, 2400 + 300);  // "M"
  // 250 ms lets the 200 ms tone finish before the second click, so the two sounds do not overlap
  // and can be counted.
  auto mix = listen(250);
  clickAt(*board_, 3600 + 300, 2400 + 300);
  const auto rest = listen(300);
  mix.insert(mix.end(), rest.begin(), rest.end());
  const int rate = AudioEngine::instance().sampleRate();
  QCOMPARE(countSound(mix, rate, dir_->wav(13)), 2);
  // Skips the part heard before the second click: a quarter of a second of frames, times two
  // samples a frame. At 48000 Hz that is 24000 samples. Were the 250 ms above changed, this offset
  // would have to follow.
  const std::vector<float> second(mix.begin() + 2 * (rate / 4), mix.end());
  const Match again = findSound(second, rate, dir_->wav(13));
  QVERIFY(again.found);
  QVERIFY(again.frame <= AudioEngine::instance().periodFrames());
}

void TilesTest::responses_data() {
  QTest::addColumn<QPoint>("at");  // twips in the board's client area
  QTest::addColumn<QString>("picture");
  QTest::addColumn<int>("slot");
  QTest::addColumn<QString>("caption");
  const QString ohOhPicture = QStringLiteral("/TEDHONO.ICO");
  const QString ohOh = QStringLiteral("oh oh");
  // "A" ends at 1080 + 615 = 1695 and "B" starts at 1920, so x = 1800 hits neither.
  QTest::newRow("gap between A and B") << QPoint(1800, 1860) << ohOhPicture << 42 << ohOh;
  // The first row ends at 1560 + 615 = 2175 and the second starts at 2400.
  QTest::newRow("gap between rows") << QPoint(1380, 2290) << ohOhPicture << 42 << ohOh;
  QTest::newRow("outline of Shape1") << QPoint(370, 3000) << ohOhPicture << 42 << ohOh;
  QTest::newRow("outline of Shape2") << QPoint(967, 5400) << ohOhPicture << 42 << ohOh;
  QTest::newRow("top outline of Shape2") << QPoint(2595, 5107) << ohOhPicture << 42 << ohOh;
  QTest::newRow("beyond the board's design") << QPoint(11000, 9000) << ohOhPicture << 42 << ohOh;
  QTest::newRow("Image1") << QPoint(5775, 6157) << ohOhPicture << 42 << ohOh;
  QTest::newRow("Picture1, over Text1") << QPoint(7072, 6187) << ohOhPicture << 42 << ohOh;
  QTest::newRow("Picture2, over the slots") << QPoint(450, 5827) << ohOhPicture << 42 << ohOh;
  QTest::newRow("Label2 says Hi") << QPoint(2595, 5422) << QStringLiteral("/TEDBYE.ICO") << 29
                                  << QStringLiteral("Hi");
  // The offsets count from Label1's top left corner. Both markers are expected back: this click
  // makes a sound but changes neither picture nor caption.
  QTest::newRow("Label1 replays") << QPoint(4545 + 150, 4860 + 400) << QString::fromLatin1(unchanged)
                                  << 42 << QString::fromLatin1(unchanged);
}

void TilesTest::responses() {
  QFETCH(QPoint, at);
  QFETCH(QString, picture);
  QFETCH(int, slot);
  QFETCH(QString, caption);
  clickAt(*board_, at.x(), at.y());
  // Asked before verifyResponse(), whose listening plays the sound to its end.
  QCOMPARE(playingSlots(*board_), std::vector<int>{slot});
  verifyResponse(picture, caption, slot);
}

void TilesTest::missingFile_data() {
  QTest::addColumn<QString>("removed");
  QTest::addColumn<QString>("picture");
  QTest::addColumn<int>("slot");
  // Each missing file may cost only its own part of the response. Without the picture, "M" still
  // speaks from slot 13 and the old picture stays; without the sound, slot 0 stands for silence
  // and the picture still changes.
  QTest::newRow("picture missing") << "TEDDY.ICO" << QString::fromLatin1(unchanged) << 13;
  QTest::newRow("sound missing") << "m.WAV" << QStringLiteral("/TEDDY.ICO") << 0;
}

void TilesTest::missingFile() {
  QFETCH(QString, removed);
  QFETCH(QString, picture);
  QFETCH(int, slot);
  start(removed);
  // QTest ran init() on the board that start() has just replaced, so the new one needs its markers
  // set here.
  init();
  clickAt(*board_, 3600 + 300, 2400 + 300);  // "M"
  verifyResponse(picture, QStringLiteral("M m"), slot);
  // Puts back a complete directory for the cases that follow. It also checks that the missing file
  // raised no message, before the old fixture goes.
  start();
}

void TilesTest::label1SizesItself() {
  tk::Label* label = find<tk::Label>(board_, "Label1");
  int previousWidth = 0;
  for (const char* text : {"A a", "10", "oh oh", "Hi", "W w"}) {
    const QString caption = QString::fromLatin1(text);
    label->setCaption(caption);
    // The top left corner must stay put, so a longer caption grows the label to the right.
    QCOMPARE(label->pos(), QPoint(tk::toPixels(4545), tk::toPixels(4860)));
    const int advance = label->fontMetrics().horizontalAdvance(caption);
    // The label must hold the whole caption, with at most one average character to spare.
    QVERIFY2(label->width() >= advance && label->width() <= advance + label->fontMetrics().averageCharWidth(),
             text);
    // Shows that the label shrinks as well as grows. Neighbouring texts in the list therefore need
    // different widths.
    QVERIFY(label->width() != previousWidth);
    previousWidth = label->width();
  }
}

QTEST_MAIN(TilesTest)
#include "tst_tiles.moc"
