// The recording fiscal-memory fan-out that the store, feeder and fuzz tests rely on: its lines,
// its copies of the reading's sections, and its checking mode, which stops on a call outside its
// operation's contract and on none inside it.
#include "support/recording_mf_fan_out.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "writers/paf_writer.h"
#include "writers/regulatory_records.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

using Fan = CRecordingMfFanOut;

// Fills only some of the record's slots. The rest stay zeroed by the braces and show up as the
// four empty strings in the printed line of the first test.
stCtpReductionRecord Reduction() {
  stCtpReductionRecord r{};
  SetSlot(r.szSerial, "KO0123456789");
  r.bLetter = 1;
  SetSlot(r.szModel, "FS-2100");
  SetSlot(r.szUserNumber, "01");
  SetSlot(r.szCrz, "000042");
  SetSlot(r.szCoo, "000777");
  SetSlot(r.szGrossSales, "00000000012345");
  r.cIssqnDiscount = 'N';
  return r;
}

// The calls cover the forms an argument can take in a line: texts in double quotes, single
// characters in single quotes, numbers bare, and a record in braces with its fields in order.
TEST(RecordingMfFanOutTest, PrintsEachCallAsOneLine) {
  Fan fan(Fan::kCheck);
  fan.SetMfSerialNumber("KO0123456789");
  fan.CtpSetUserNumber("01");
  fan.CtpE09("KO0123456789", 0, "FS-2100", "000003", "20240131", "235959", 'S');
  fan.CtpStoreReduction(8796, 42, Reduction());
  fan.Sin60A(8796, 42, "1800", 1250);
  fan.PafStoreTotaliser("000042", "01T1800", "0000000001250");
  fan.MirrorLmfHeader(4, 0, 0, 0, 42, 3, 7, 1);
  fan.MirrorLmfReductionsHeader(1, 0);
  const std::vector<std::string> kLines = {
      "SetMfSerialNumber(\"KO0123456789\")",
      "CtpSetUserNumber(\"01\")",
      "CtpE09(\"KO0123456789\", 0, \"FS-2100\", \"000003\", \"20240131\", \"235959\", 'S')",
      "CtpStoreReduction(8796, 42, {\"KO0123456789\", 1, \"FS-2100\", \"01\", \"000042\", \"000777\", \"\", \"\", "
      "\"\", \"\", \"00000000012345\", 'N'})",
      "Sin60A(8796, 42, \"1800\", 1250)",
      "PafStoreTotaliser(\"000042\", \"01T1800\", \"0000000001250\")",
      "MirrorLmfHeader(4, 0, 0, 0, 42, 3, 7, 1)",
      "MirrorLmfReductionsHeader(1, 0)",
  };
  EXPECT_EQ(fan.Calls(), kLines);
  EXPECT_EQ(fan.MfSerialNumber(), "KO0123456789");
  // Without a function of the test's own, the fan-out accepts.
  EXPECT_EQ(fan.bMirrorAccepts(1, 2, 4), 1);
  // The replacement decides by the second argument, the CRZ: 12 is not below 10, so the call after
  // it answers 0.
  fan.mirrorAccepts = [](int32_t, int32_t iCrz, int32_t) { return iCrz < 10 ? 1 : 0; };
  EXPECT_EQ(fan.bMirrorAccepts(1, 12, 4), 0);
}

// Sections of different types share one numbering in the order of the calls, and the recorded line
// shows that number as "#0" or "#2" in place of the contents.
TEST(RecordingMfFanOutTest, KeepsACopyOfEachSectionUnderItsNumber) {
  Fan fan(Fan::kCheck);
  stLmfReduction reduction{};
  reduction.iCrz = 42;
  stLmfMonthTotalC month{};
  month.iYear = 2024;
  stLmfUser users[kLmfUsers] = {};
  users[0].iCro = 1;
  fan.MirrorLmfReduction(8796, 42, 4, reduction);
  fan.XmlLmfMonthTotal(8796, 42, 4, month);
  fan.MirrorLmfUsers(4, users);
  reduction.iCrz = 0;  // the copy is the one handed over, not the caller's record
  ASSERT_EQ(fan.BlockCount(), 3u);
  EXPECT_EQ(fan.Calls()[0], "MirrorLmfReduction(8796, 42, 4, #0)");
  EXPECT_EQ(fan.Calls()[2], "MirrorLmfUsers(4, #2)");
  EXPECT_EQ(fan.Block<stLmfReduction>(0).iCrz, 42);
  EXPECT_EQ(fan.Block<stLmfMonthTotalC>(1).iYear, 2024);
  using Users = stLmfUser[kLmfUsers];
  // The users are handed over as an array, and the whole array is kept as one section, read back
  // under its array type.
  EXPECT_EQ(fan.Block<Users>(2)[0].iCro, 1);
  // A section remembers its type, so asking for it as another one stops the process instead of
  // misreading the bytes.
  EXPECT_DEATH(fan.Block<stLmfReductionC>(0), "block 0 is not");
  // Clearing drops the lines and the sections together.
  fan.Clear();
  EXPECT_TRUE(fan.Calls().empty());
  EXPECT_EQ(fan.BlockCount(), 0u);
}

TEST(RecordingMfFanOutTest, CheckingModeStopsOnACallOutsideItsContract) {
  struct stCase {
    const char* szWhat;
    // Takes the fan-out as a parameter so that the same call can be made on a checking one and on
    // one that only records.
    std::function<void(Fan&)> call;
    const char* szMessage;
  };
  const std::vector<stCase> kCases = {
      {"serial of 21 characters", [](Fan& f) { f.SetMfSerialNumber("KO0123456789012345678"); }, "longer than 20"},
      {"coding word past its field", [](Fan& f) { f.CtpE05("", 0, "", "", "", "", "ABCDEFGHIJK"); },
       "longer than 10"},
      {"record slot without terminator", [](Fan& f) {
         stPafIdentRecord ident{};
         // Overwrites every byte of the slot, so no terminator is left in it.
         std::memset(ident.szModel, 'M', sizeof ident.szModel);
         f.PafSetEcfIdentification(ident);
       }, "without terminator"},
      {"reading section of another kind", [](Fan& f) { f.XmlLmfRestarts(2, stLmfRestarts{}); }, "document kind 2"},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szWhat);
    Fan fan(Fan::kCheck);
    // The death test makes the call in a child process, so the test itself goes on to the
    // recording fan-out below.
    EXPECT_DEATH(c.call(fan), c.szMessage);
    // Built without kCheck, which leaves checking off: the same call is now written down as one
    // line.
    Fan recording;
    c.call(recording);  // recorded, not stopped
    EXPECT_EQ(recording.Calls().size(), 1u);
  }
}

}  // namespace
}  // namespace norvane::test
