// Reading Standard MIDI Files: the lengths the sequencer reports, and the broken files it
// refuses before they reach the synthesizer.
#include <QTest>

#include "media/MidiFile.h"
#include "media/MidiValidator.h"
#include "support/ProgramDir.h"
#include "media/SmallMidi.h"

using namespace smallmidi;

// Builds small MIDI files in memory from byte helpers and runs them through the parser, or through
// the validator when the file is on disk. Qt Test calls each `_data` slot first and then the slot
// of the same name once for every row it made, so a row is a complete case. The good files pin the
// length that follows from ticks, division and tempo; the broken ones must give no result and an
// error starting with "midi: ". The last two tests check the merged event list and the validator's
// answers.
class TestMidiFile : public QObject {
  Q_OBJECT
 private slots:
  void lengthOfGoodFiles_data();
  void lengthOfGoodFiles();
  void brokenFilesAreRefused_data();
  void brokenFilesAreRefused();
  void eventsAreMergedInTimeOrder();
  void validatorReadsFiles();
};

// Where a row sets no tempo, the standard's 120 bpm holds: 500000 microseconds a quarter, so with
// a division of 480 each tick lasts about 1.04 ms.
void TestMidiFile::lengthOfGoodFiles_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<int>("lengthMs");
  QTest::newRow("two quarter notes at 120 bpm") << tune(2) << 1000;
  // The tempo changes in mid-tune, so each stretch counts at its own speed: 480 ticks at 500000
  // give 500 ms, the next 480 at 250000 give 250 ms, 750 in all.
  QTest::newRow("tempo doubles after one quarter")
      << header(0, 1, 480) + track(vlq(0) + bytes({0x90, 60, 100}) + vlq(480) + tempo(250000) +
                                   vlq(0) + bytes({0x80, 60, 0}) + vlq(480) + bytes({0x90, 62, 90}) +
                                   vlq(0) + endOfTrack())
      << 750;
  // The tempo stands in the first track and the notes in the second, so it has to apply across
  // tracks: 192 ticks at 96 a quarter are two quarters of one second each.
  QTest::newRow("tempo in a conductor track of format 1")
      << header(1, 2, 96) + track(vlq(0) + tempo(1000000) + vlq(0) + endOfTrack()) +
             track(vlq(0) + bytes({0x90, 60, 100}) + vlq(192) + bytes({0x80, 60, 0}) + vlq(0) + endOfTrack())
      << 2000;
  // The second and third events leave out their status byte and reuse 0x90; the third, with
  // velocity 0, counts as a note off. 240 + 240 ticks make one quarter, 500 ms.
  QTest::newRow("running status")
      << header(0, 1, 480) + track(vlq(0) + bytes({0x90, 60, 100}) + vlq(240) + bytes({62, 100}) +
                                   vlq(240) + bytes({60, 0}) + vlq(0) + endOfTrack())
      << 500;
  // The length runs to the end-of-track event, not to the last note: 480 + 960 = 1440 ticks, three
  // quarters.
  QTest::newRow("end of track later than the last note")
      << header(0, 1, 480) + track(vlq(0) + bytes({0x90, 60, 100}) + vlq(480) + bytes({0x80, 60, 0}) +
                                   vlq(960) + endOfTrack())
      << 1500;
  // A negative high byte means SMPTE time: 0xE7 is -25, so 25 frames of 0x28 = 40 ticks give 1000
  // ticks a second, whatever the tempo.
  QTest::newRow("smpte 25 fps, 40 ticks a frame")
      << header(0, 1, 0xE728) + track(vlq(0) + bytes({0x90, 60, 100}) + vlq(1000) + bytes({0x80, 60, 0}) +
                                      vlq(0) + endOfTrack())
      << 1000;
  QTest::newRow("unknown chunk skipped")
      << header(0, 1, 480) + "XFIH" + be(3, 4) + "abc" + track(vlq(480) + endOfTrack()) << 500;
  QTest::newRow("system exclusive and meta text")
      << header(0, 1, 480) + track(vlq(0) + bytes({0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7}) + vlq(0) +
                                   bytes({0xFF, 0x03, 0x02, 'h', 'i'}) + vlq(480) + endOfTrack())
      << 500;
  // The closing event may be missing as long as the chunk holds all the bytes it declares; compare
  // the truncated file among the refused ones.
  QTest::newRow("no end of track, chunk complete")
      << header(0, 1, 480) + track(vlq(0) + bytes({0x90, 60, 100}) + vlq(480) + bytes({0x80, 60, 0})) << 500;
}

void TestMidiFile::lengthOfGoodFiles() {
  QFETCH(QByteArray, file);
  QFETCH(int, lengthMs);
  QString error;
  const auto midi = media::MidiFile::parse(file, &error);
  QVERIFY2(midi, qPrintable(error));
  // The division drops any fraction of a millisecond, so rounding in the tick conversion must
  // never leave the sum just under the expected value.
  QCOMPARE(int(midi->lengthUs / 1000), lengthMs);
}

void TestMidiFile::brokenFilesAreRefused_data() {
  QTest::addColumn<QByteArray>("file");
  const QByteArray good = tune(2);
  QTest::newRow("empty") << QByteArray();
  QTest::newRow("garbage") << QByteArray("this is not music at all, just text");
  // The size of 20 is given because the text holds zero bytes, at which the constructor would
  // otherwise stop.
  QTest::newRow("wave file") << QByteArray("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0", 20) + QByteArray(40, '\0');
  QTest::newRow("header only") << header(0, 1, 480);
  QTest::newRow("truncated in the track") << good.left(good.size() - 5);
  QTest::newRow("track length beyond the file") << good.left(22) + be(0xFFFF, 4) + good.mid(22, 4);
  QTest::newRow("fewer tracks than the header says") << header(1, 3, 480) + track(vlq(0) + endOfTrack());
  QTest::newRow("zero tracks") << header(0, 0, 480);
  QTest::newRow("zero division") << header(0, 1, 0) + track(vlq(0) + endOfTrack());
  QTest::newRow("format 3") << header(3, 1, 480) + track(vlq(0) + endOfTrack());
  // The track's first event has no earlier status to reuse, unlike the running status row above.
  QTest::newRow("data byte without a status") << header(0, 1, 480) + track(vlq(0) + bytes({60, 100}));
  // A variable-length number may take four bytes at most; here the first four all have the
  // continuation bit set.
  QTest::newRow("five-byte delta time")
      << header(0, 1, 480) + track(bytes({0x81, 0x81, 0x81, 0x81, 0x01}) + endOfTrack());
  QTest::newRow("note cut off") << header(0, 1, 480) + track(vlq(0) + bytes({0x90, 60}));
  QTest::newRow("data byte out of range") << header(0, 1, 480) + track(vlq(0) + bytes({0x90, 60, 200}));
  // The text claims 0x7F = 127 bytes, but the track ends after one.
  QTest::newRow("meta longer than its track") << header(0, 1, 480) + track(vlq(0) + bytes({0xFF, 0x01, 0x7F, 'x'}));
  QTest::newRow("zero tempo") << header(0, 1, 480) + track(vlq(0) + tempo(0) + vlq(0) + endOfTrack());
  // 0xF8 is a real-time message for the wire and has no place among a file's events.
  QTest::newRow("stray system status") << header(0, 1, 480) + track(vlq(0) + bytes({0xF8}) + vlq(0) + endOfTrack());
  // 0xEA is -22, and SMPTE time knows only 24, 25, 29 and 30 frames a second.
  QTest::newRow("bad smpte rate") << header(0, 1, 0xEA28) + track(vlq(0) + endOfTrack());
}

void TestMidiFile::brokenFilesAreRefused() {
  QFETCH(QByteArray, file);
  QString error;
  QVERIFY(!media::MidiFile::parse(file, &error));
  QVERIFY2(error.startsWith(QLatin1String("midi: ")), qPrintable(error));
}

// The second track's notes fall inside the first track's long one. Its ticks 480 and 720 become
// 500000 and 750000 microseconds, between the 0 and 1000000 of the first.
void TestMidiFile::eventsAreMergedInTimeOrder() {
  const auto midi = media::MidiFile::parse(
      header(1, 2, 480) +
      track(vlq(0) + bytes({0x90, 60, 100}) + vlq(960) + bytes({0x80, 60, 0}) + vlq(0) + endOfTrack()) +
      track(vlq(480) + bytes({0x91, 64, 100}) + vlq(240) + bytes({0x81, 64, 0}) + vlq(0) + endOfTrack()));
  QVERIFY(midi);
  // Four note events and no more: the two end-of-track events are not in the list. A failed
  // comparison leaves the test, so the loop below cannot index past the end.
  QCOMPARE(midi->events.size(), std::size_t(4));
  const std::int64_t times[] = {0, 500000, 750000, 1000000};
  const int statuses[] = {0x90, 0x91, 0x81, 0x80};
  for (std::size_t i = 0; i < 4; ++i) {
    QCOMPARE(midi->events[i].timeUs, times[i]);
    QCOMPARE(int(midi->events[i].status), statuses[i]);
  }
}

void TestMidiFile::validatorReadsFiles() {
  ProgramDir dir(ProgramDir::Seed::Empty);
  dir.writeBytes(QStringLiteral("music1.mid"), tune(3));
  dir.writeTone(QStringLiteral("a.mid"), 440, 100);
  // No file has a length of -1, so the 1500 below (three quarters of 500 ms) must come from the
  // call.
  int length = -1;
  QString error;
  QVERIFY(validateMidi(dir.file(QStringLiteral("music1.mid")), &length, &error));
  QCOMPARE(length, 1500);
  QVERIFY(!validateMidi(dir.file(QStringLiteral("a.mid")), &length, &error));
  QVERIFY(!validateMidi(dir.file(QStringLiteral("missing.mid")), &length, &error));
  QVERIFY(error.startsWith(QLatin1String("midi: ")));
}

QTEST_GUILESS_MAIN(TestMidiFile)
#include "tst_midifile.moc"
