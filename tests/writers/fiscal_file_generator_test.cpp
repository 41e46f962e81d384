// The file generator's selection, range and gates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "writers/fiscal_file_generator.h"

namespace norvane {
namespace NORVANE_UNITY_ID {

// Every output selected, so each row shows the range, the kind and the suspension alone.
void SelectAll(CFiscalFileGenerator& g) {
  g.iSetCotepeType(3);
  g.iSetPafEnabled(1);
  // The mirror mask keeps the low byte and the XML mask draws on the high one, so document kind 1
  // passes both here while kind 0x100 passes neither, as the last row of the gates table expects.
  g.iSetMirrorMask(0x00FF);
  g.iSetXmlMask(0xFF00);
  g.iSetSintegraSpedMask(0x017F);
}

// The six answers for one document, compared as a whole, so a failing row shows each gate at once.
// The rows fill it by position and all fields are int, so the compiler would not notice a changed
// field order; the expected lists and Gates() would have to change with it.
struct stGates {
  int iCotepe, iMirror, iXml, iPaf, iSintegra, iSped;
  bool operator==(const stGates&) const = default;
};

std::ostream& operator<<(std::ostream& os, const stGates& g) {
  return os << "ctp " << g.iCotepe << " mirror " << g.iMirror << " xml " << g.iXml << " paf " << g.iPaf << " sin "
            << g.iSintegra << " sped " << g.iSped;
}

stGates Gates(const CFiscalFileGenerator& g, int32_t iDay, int32_t iNumber, int32_t iBit) {
  return {g.bCotepeAccepts(iDay, iNumber), g.bMirrorAccepts(iDay, iNumber, iBit), g.bXmlAccepts(iDay, iNumber, iBit),
          g.bPafAccepts(iDay, iNumber),    g.bSintegraInRange(iDay, iNumber),     g.bSpedInRange(iDay, iNumber)};
}

// Kind 0 compares the day and kind 1 the number, each with both ends included, for all six gates.
// Kind 2 also compares the number, but for the mirror and XML alone: Ato COTEPE accepts whatever
// the number, and PAF, Sintegra and SPED refuse it. Kind 3 opens no gate. Suspension shuts the
// first four gates and leaves the Sintegra and SPED range answers at 1. With code 4 the days are
// not compared for kind 0, yet the numbers still are for kind 1.
TEST(FiscalFileGenerator, TheGatesFollowTheRangeKindTheAllDatesFlagTheSuspensionAndTheMasks) {
  constexpr stGates kAll{1, 1, 1, 1, 1, 1}, kNone{0, 0, 0, 0, 0, 0};
  struct {
    const char* szWhat;
    int32_t iCode;
    int32_t iKind;
    bool bSuspended;
    int32_t iDay, iNumber, iBit;
    stGates expected;
  } cases[] = {
      // Range 100 to 200, inclusive.
      {"kind 0: a day inside", 2, 0, false, 150, 9999, 1, kAll},
      {"kind 0: the first day", 2, 0, false, 100, 0, 1, kAll},
      {"kind 0: the last day", 2, 0, false, 200, 0, 1, kAll},
      {"kind 0: the day before", 2, 0, false, 99, 150, 1, kNone},
      {"kind 0: the day after", 2, 0, false, 201, 150, 1, kNone},
      {"generation 4, kind 0: any day", 4, 0, false, 13880, 0, 1, kAll},
      {"generation 4, kind 1: the CRZ is still compared", 4, 1, false, 150, 300, 1, kNone},
      {"generation 4, kind 1: a CRZ inside", 4, 1, false, 9000, 150, 1, kAll},
      {"generation 3, kind 0: days compared", 3, 0, false, 13880, 150, 1, kNone},
      {"kind 1: the CRZ, not the day", 2, 1, false, 0, 150, 1, kAll},
      {"kind 1: a CRZ outside", 2, 1, false, 150, 201, 1, kNone},
      {"kind 2: COO inside", 2, 2, false, 0, 150, 1, {1, 1, 1, 0, 0, 0}},
      {"kind 2: COO outside", 2, 2, false, 150, 300, 1, {1, 0, 0, 0, 0, 0}},
      {"another kind accepts nothing", 2, 3, false, 150, 150, 1, kNone},
      {"suspended: Sintegra and SPED still in range", 2, 0, true, 150, 150, 1, {0, 0, 0, 0, 1, 1}},
      {"suspended, kind 2: the Ato COTEPE gate too", 2, 2, true, 150, 150, 1, kNone},
      {"a document kind outside the masks", 2, 0, false, 150, 150, 0x100, {1, 0, 0, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.szWhat);
    // A new generator for each row keeps a suspension or range from reaching the next one.
    CFiscalFileGenerator g(c.iCode);
    SelectAll(g);
    g.iSetRange(100, 200, c.iKind);
    if (c.bSuspended) g.SuspendOutput();
    EXPECT_EQ(Gates(g, c.iDay, c.iNumber, c.iBit), c.expected);
  }
}

TEST(FiscalFileGenerator, ResumeLiftsTheSuspensionAndDeleteOnCloseIsClearedByTheOpen) {
  CFiscalFileGenerator g(2);
  SelectAll(g);
  g.iSetRange(0, 13880, 0);
  g.SuspendOutput();
  EXPECT_EQ(g.bCotepeAccepts(10, 1), 0);
  g.ResumeOutput();
  // Lifting the suspension brings all six gates back without selecting or setting the range again.
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the commas
  // inside the braces.
  EXPECT_EQ(Gates(g, 10, 1, 1), (stGates{1, 1, 1, 1, 1, 1}));
  g.SetDeleteOnClose();
  EXPECT_EQ(g.bDeletesOnClose(), 1);
}

TEST(FiscalFileGenerator, WithNothingSelectedNoGateAcceptsWhateverTheRange) {
  for (int32_t iKind : {0, 1, 2, 3}) {
    SCOPED_TRACE(iKind);
    CFiscalFileGenerator g(4);  // every day in range for kind 0
    // Wide enough for the day and number 10 used below, so for kinds 0 to 2 the refusals come from
    // the empty selection. Kind 3 refuses by itself.
    g.iSetRange(0, 999999, iKind);
    for (int32_t iBit : {1, 2, 0xFF, 0xFFFF}) {
      EXPECT_EQ(g.bCotepeAccepts(10, 10), 0);
      EXPECT_EQ(g.bMirrorAccepts(10, 10, iBit), 0);
      EXPECT_EQ(g.bXmlAccepts(10, 10, iBit), 0);
      EXPECT_EQ(g.bPafAccepts(10, 10), 0);
      EXPECT_EQ(g.bSintegraSelected(iBit), 0);
    }
    for (int32_t iRegister : {400, 405, 410, 420, 425, 460, 470, 490, 495}) {
      EXPECT_EQ(g.bSpedRegisterSelected(iRegister), 0);
    }
  }
}

TEST(FiscalFileGenerator, ConstructionStartsEveryOutputOffWithRangeZeroAndAllDatesForGeneration4) {
  for (int32_t iCode : {1, 2, 3, 4, 7}) {
    SCOPED_TRACE(iCode);
    CFiscalFileGenerator g(iCode);
    // Starting from -1 shows that iGetRange really wrote the zeros.
    int32_t iStart = -1, iEnd = -1, iKind = -1;
    EXPECT_EQ(g.iGetRange(&iStart, &iEnd, &iKind), 0);
    EXPECT_EQ(std::vector<int32_t>({iStart, iEnd, iKind}), std::vector<int32_t>({0, 0, 0}));
    EXPECT_EQ(std::vector<int32_t>({g.iCotepeType(), g.iMirrorMask(), g.iXmlMask(), g.iSintegraMask(),
                                    g.iSpedProfile(), g.bSpedC495(), g.bPafEnabled(), g.bIsSuspended(),
                                    g.bDeletesOnClose()}),
              std::vector<int32_t>(9, 0));
    EXPECT_EQ(g.bAllDates(), iCode == 4 ? 1 : 0);
    EXPECT_STREQ(g.MfSerialNumber(), "");
    // The writers' capacity: generation 4 writes the later Ato COTEPE form.
    EXPECT_EQ(g.CotepeWriter().iMode() == 4, iCode == 4);
  }
}

TEST(FiscalFileGenerator, SetRangeStoresWhatGetRangeGivesThroughBothForms) {
  CFiscalFileGenerator g(2);
  g.iSetRange(13000, 13880, 1);
  int32_t iStart = 0, iEnd = 0, iKind = 0;
  // The seam's form takes references and the class's own takes pointers; both must read the same
  // stored range.
  IMfdFanOut& seam = g;
  EXPECT_EQ(seam.iGetRange(iStart, iEnd, iKind), 0);
  EXPECT_EQ(std::vector<int32_t>({iStart, iEnd, iKind}), std::vector<int32_t>({13000, 13880, 1}));
  EXPECT_EQ(g.iGetRange(nullptr, &iEnd, nullptr), 0);  // a pointer not given is passed over
}

TEST(FiscalFileGenerator, TheMaskSettersSplitTheCallersValues) {
  // Both setters get the same value. The mirror keeps the low byte, so 0xFFFF gives 0xFF, and the
  // XML mask comes from the upper byte: 0x0300 gives 3 and 0x0101 gives 1. With the top bit set
  // the XML result is no plain shift: 0x8000 gives 0xFFFF and 0xFFFF gives 0.
  struct {
    int32_t iValue;
    int32_t iMirror, iXml;
  } mirrorXml[] = {{0x0300, 0, 3}, {0xFFFF, 0xFF, 0}, {0x8000, 0, 0xFFFF}, {0x0001, 1, 0}, {0x0101, 1, 1}};
  for (const auto& c : mirrorXml) {
    SCOPED_TRACE(c.iValue);
    CFiscalFileGenerator g(2);
    g.iSetMirrorMask(c.iValue);
    g.iSetXmlMask(c.iValue);
    EXPECT_EQ(g.iMirrorMask(), c.iMirror);
    EXPECT_EQ(g.iXmlMask(), c.iXml);
  }
  // The low part is the Sintegra mask and the rest stays in place as the profile: 0x047F gives
  // 0x7F and 0x0400, which is 1024. Of these four profiles, 1024 is the one that raises the C495
  // flag.
  struct {
    int32_t iValue;
    int32_t iSintegra, iProfile, bC495;
  } sintegraSped[] = {{0x047F, 0x7F, 1024, 1}, {0x010F, 0x0F, 256, 0}, {0x0200, 0, 512, 0}, {0x0300, 0, 768, 0}};
  for (const auto& c : sintegraSped) {
    SCOPED_TRACE(c.iValue);
    CFiscalFileGenerator g(2);
    g.iSetSintegraSpedMask(c.iValue);
    EXPECT_EQ(g.iSintegraMask(), c.iSintegra);
    EXPECT_EQ(g.iSpedProfile(), c.iProfile);
    EXPECT_EQ(g.bSpedC495(), c.bC495);
  }
  CFiscalFileGenerator g(2);
  g.iSetSpedSelection(0x12345);  // kept as given
  EXPECT_EQ(g.iSpedProfile(), 0x12345);
  EXPECT_EQ(g.bSpedRegisterSelected(400), 0);
}

TEST(FiscalFileGenerator, EachSpedProfileSelectsItsRegisters) {
  const int32_t aiRegisters[] = {400, 405, 410, 420, 425, 460, 470, 490, 495};
  // A profile is matched as a whole value and not bit by bit: 1280 is 256 + 1024 but selects
  // nothing, and 768, which is 256 + 512, has a list of its own with 420 and without 410. The
  // lists must follow the order of aiRegisters, since the loop collects in that order.
  struct {
    int32_t iProfile;
    std::vector<int32_t> selected;
  } profiles[] = {
      {256, {400, 405, 410, 420, 460, 470, 490, 495}},
      {512, {400, 405, 410, 425, 490}},
      {768, {400, 405, 420, 490}},
      {1024, {400, 405, 410, 425, 460, 470, 490, 495}},
      {1280, {}},
  };
  for (const auto& p : profiles) {
    SCOPED_TRACE(p.iProfile);
    CFiscalFileGenerator g(2);
    g.iSetSpedSelection(p.iProfile);
    std::vector<int32_t> selected;
    for (int32_t r : aiRegisters) {
      if (g.bSpedRegisterSelected(r)) selected.push_back(r);
    }
    EXPECT_EQ(selected, p.selected);
    EXPECT_EQ(g.bSpedRegisterSelected(0), 0);
  }
}

TEST(FiscalFileGenerator, SintegraBitsSelectTheirRegistersAndTheAnyBitsSelectAny) {
  CFiscalFileGenerator g(2);
  g.iSetSintegraSpedMask(kSinBit60M | kSinBit60I);
  EXPECT_EQ(g.bSintegraSelected(kSinBit60M), 1);
  EXPECT_EQ(g.bSintegraSelected(kSinBit60A), 0);
  EXPECT_EQ(g.bSintegraSelected(kSinBit60I), 1);
  EXPECT_EQ(g.bSintegraSelected(kSinBitHeaderAndTotals), 0);
  EXPECT_EQ(g.bSintegraSelected(kSinAnyRegister), 1);
}

TEST(FiscalFileGenerator, DayToYmdUsesTheCivilCalendarTo2099AndRefusesASmallBuffer) {
  // Day 0 is 1 January 2000. Day 59 comes 31 + 28 days later, which is 29 February in that leap
  // year, and -1 steps back to the last day of 1999.
  struct {
    int32_t iDay;
    const char* szYmd;
  } cases[] = {{0, "20000101"}, {59, "20000229"}, {13880, "20380101"}, {13881, "20380102"}, {36524, "20991231"},
               {36525, "21000101"}, {-1, "19991231"}};
  for (const auto& c : cases) {
    // Eight digits and the terminator fill these nine bytes exactly.
    char sz[9] = "xxxxxxx";
    EXPECT_EQ(CFiscalFileGenerator::iDayToYmd(c.iDay, sz, sizeof sz), 0);
    EXPECT_STREQ(sz, c.szYmd);
  }
  // One byte short: the call returns 1 and leaves the buffer as it was, so no cut date can be
  // taken for a whole one.
  char szSmall[8] = "keep";
  EXPECT_EQ(CFiscalFileGenerator::iDayToYmd(0, szSmall, sizeof szSmall), 1);
  EXPECT_STREQ(szSmall, "keep");
  EXPECT_EQ(CFiscalFileGenerator::iDayToYmd(0, nullptr, 9), 1);
}

TEST(FiscalFileGenerator, TheFiscalMemorySerialNumberKeepsTwentyCharacters) {
  CFiscalFileGenerator g(2);
  // 23 characters go in and the last three, 789, are dropped. A null pointer then clears the text.
  g.SetMfSerialNumber("BE091234567890123456789");
  EXPECT_STREQ(g.MfSerialNumber(), "BE091234567890123456");
  g.SetMfSerialNumber(nullptr);
  EXPECT_STREQ(g.MfSerialNumber(), "");
}

TEST(FiscalFileGenerator, OutputNamesEndInTheirFixedEndingsUpTo1023Characters) {
  EXPECT_EQ(CFiscalFileGenerator::OutputName("\\out\\run", CFiscalFileGenerator::kOutCotepe), "\\out\\run_CTP.txt");
  EXPECT_EQ(CFiscalFileGenerator::OutputName("\\out\\run", CFiscalFileGenerator::kOutPaf), "\\out\\run_PAF.txt");
  EXPECT_EQ(CFiscalFileGenerator::OutputName("\\out\\run", CFiscalFileGenerator::kOutMirror), "\\out\\run_ESP.txt");
  EXPECT_EQ(CFiscalFileGenerator::OutputName("\\out\\run", CFiscalFileGenerator::kOutXml), "\\out\\run_.xml");
  EXPECT_EQ(CFiscalFileGenerator::OutputName("\\out\\run", CFiscalFileGenerator::kOutSintegra), "\\out\\run_SIN.txt");
  EXPECT_EQ(CFiscalFileGenerator::OutputName("\\out\\run", CFiscalFileGenerator::kOutSped), "\\out\\run_SPED.txt");
  std::string sPrefix(1023 - 5, 'a');  // "_.xml" fits exactly, "_SPED.txt" does not
  EXPECT_EQ(CFiscalFileGenerator::OutputName(sPrefix.c_str(), CFiscalFileGenerator::kOutXml).size(), 1023u);
  // 1018 + 9 characters would make 1027, over the limit of 1023, and the result is an empty name
  // and not a shortened one.
  EXPECT_EQ(CFiscalFileGenerator::OutputName(sPrefix.c_str(), CFiscalFileGenerator::kOutSped), "");
}

}  // namespace
}  // namespace norvane
