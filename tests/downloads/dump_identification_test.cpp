// The identification of dump files: every signature at its offsets, the header's type digits,
// the file-name rule of "5.00KORV", the journal's serial number, fiscal-memory dumps by model,
// the "EAD" test, short files and hostile serial numbers.
#include <cstring>
#include <string>
#include <vector>

#include "downloads/downloads_fixture.h"
#include "support/mf_dump_builder.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// A journal whose header names a serial number.
class CSerialJournal : public CRecordingJournal {
 public:
  // Stands in for the journal's own serial lookup: it hands back whatever sSerial the test last
  // set and reports success, so accepting or refusing that serial is left to the identification.
  // The base class's paths list records each call.
  int iSetJournalPath(const char* szPath, char* szSerial) override {
    paths.push_back({szPath});
    // The size 21 is twenty serial characters plus the terminator; a longer sSerial is cut, a
    // shorter one is passed on at its own length.
    std::snprintf(szSerial, 21, "%s", sSerial.c_str());
    return 0;
  }
  // Set before the call, since iSetJournalPath reads it at that moment.
  std::string sSerial;
};

// A default-generation fiscal-memory dump whose identification names this serial and model.
std::string FiscalMemoryDump(const std::string& sSerial, const std::string& sModel) {
  stMfIdentification id;
  id.sSerial = sSerial;
  id.sModel = sModel;
  CMfScenario scenario(eMfGeneration::Default);
  // The identification record carries the serial and model that the table's fiscal-memory rows
  // vary.
  scenario.Add(stMfVersion{0, 1, 0, 5}, 10, 20).Add(id, 11, 30).Marker();
  return scenario.Dump();
}

// The bytes with "EAD" 259 bytes before the end (a signature line's place).
std::string Signed(std::string s) {
  // The padding is longer than 259 bytes, so the mark lands in it and overwrites none of the dump,
  // even a very short one: the 8 bytes of "C_1.00KO" grow to 308 and "EAD" starts at offset 49.
  s.append(300, ' ');
  s.replace(s.size() - 259, 3, "EAD");
  return s;
}

// Builds a 148-byte file: a 108-byte header of fixed offsets followed by 40 filler bytes. The
// signature must have five characters, because another length would resize the string and shift
// every field placed after it.
std::string Header(const char* szSignature, char cDigit, const std::string& sSerial = "BE050875600000012345") {
  std::string s(108, ' ');
  s.replace(0, 5, szSignature);
  s.replace(5, 8, "HEADER02");
  // Replaces as many bytes as the serial has, so the header keeps its length; a 20-character
  // serial fills offsets 19 to 38.
  s.replace(19, sSerial.size(), sSerial);
  s.replace(69, 7, "0000123");
  s.replace(76, 7, "0000456");
  // The type digit is the header's last byte, offset 107, and the filler starts right after it.
  s[107] = cDigit;
  return s + std::string(40, '\x01');
}

// One row of the table: a file's bytes and name, and what identifying it must give. With iResult 1
// the remaining numbers are placeholders that are not compared.
struct stCase {
  const char* szName;
  // A std::string rather than a C string, because some rows begin with zero bytes.
  std::string sBytes;
  // The name matters for "5.00KORV": the rows accept it under a name ending in "_0.MFD" and refuse
  // "_1.MFD" and the lower-case "_0.mfd".
  const char* szFile;
  int iResult;
  int iKind, iSubKind, iGeneration, bSigned;
};

TEST_F(DownloadsTest, IdentificationTable) {
  const std::string kSerial = "KO030000000000000123";
  // Four bytes before a signature can change the sub-kind: QVVVB digit 4 gives 0 at offset 0 and 1
  // at offset 4. The header rows expect bSigned 1 although their files are too short to hold a
  // mark 259 bytes from the end, while "C_1.00KO" stays 0 even with one. Header serials may start
  // with "BE", but a fiscal-memory dump's must start with "KO". An unknown model is still
  // identified, with generation 0.
  const stCase kCases[] = {
      {"QVVVB digit 1", Header("QVVVB", '1'), "a.bin", 0, 1, 0, 3, 1},
      {"QVVVB digit 2", Header("QVVVB", '2'), "a.bin", 0, 0, 1, 3, 1},
      {"QVVVB digit 3", Header("QVVVB", '3'), "a.bin", 0, 5, 1, 3, 1},
      {"QVVVB digit 4", Header("QVVVB", '4'), "a.bin", 0, 2, 0, 3, 1},
      {"QVVVB digit 4 at 4", std::string(4, '\0') + Header("QVVVB", '4'), "a.bin", 0, 2, 1, 3, 1},
      {"QVVVB digit 7 is no whole dump", Header("QVVVB", '7'), "a.bin", 0, 0, 0, 3, 1},
      {"QVVVB digit 9", Header("QVVVB", '9'), "a.bin", 0, 0, 0, 3, 1},
      {"ZEB-B digit 1", Header("ZEB-B", '1'), "a.bin", 0, 1, 0, 4, 1},
      {"ZEB-B digit 2", Header("ZEB-B", '2'), "a.bin", 0, 0, 1, 4, 1},
      {"ZEB-B digit 3", Header("ZEB-B", '3'), "a.bin", 0, 5, 1, 4, 1},
      {"ZEB-B digit 4", Header("ZEB-B", '4'), "a.bin", 0, 2, 0, 4, 1},
      {"ZEB-B digit 7", Header("ZEB-B", '7'), "a.bin", 0, 2, 1, 4, 1},
      {"ZEB-B digit 8 at 4", std::string("\x01\0\0\0", 4) + Header("ZEB-B", '8'), "a.bin", 0, 2, 2, 4, 1},
      {"header serial with ../", Header("QVVVB", '4', "KO../../../etc/passw"), "a.bin", 1, 0, 0, 0, 0},
      {"C_1.00KO", "C_1.00KO" + std::string(600, 'x'), "a.bin", 0, 2, 0, 1, 0},
      {"C_1.00KO signed stays unsigned", Signed("C_1.00KO"), "a.bin", 0, 2, 0, 1, 0},
      {"2.13KORV", "2.13KORV" + std::string(600, 'x'), "a.bin", 0, 2, 0, 2, 0},
      {"2.13 at 4, signed", Signed(std::string(4, '\0') + "2.13" + std::string(300, 'x')), "a.bin", 0, 2, 1, 2, 1},
      {"50-byte 2.13KORV", "2.13KORV" + std::string(42, 'x'), "a.bin", 0, 2, 0, 2, 0},
      {"5.00KORV as _0.MFD", Signed("5.00KORV"), "dump_0.MFD", 0, 2, 0, 4, 1},
      {"5.00 at 4 as _0.MFD", std::string("\0\0\0\0", 4) + "5.00" + std::string(90, 'x'), "x_0.MFD", 0, 2, 1, 4, 0},
      {"5.00KORV as _1.MFD", "5.00KORV" + std::string(90, 'x'), "dump_1.MFD", 1, 0, 0, 0, 0},
      {"5.00KORV as _0.mfd", "5.00KORV" + std::string(90, 'x'), "dump_0.mfd", 1, 0, 0, 0, 0},
      {"SFD", "SFD" + std::string(200, 'x'), "a.bin", 0, 4, 0, 2, 0},
      {"model RQ-P59 KX", FiscalMemoryDump(kSerial, "RQ-P59 KX"), "a.bin", 0, 1, 0, 1, 0},
      {"model RQ-K4200 KX", FiscalMemoryDump(kSerial, "RQ-K4200 KX"), "a.bin", 0, 1, 0, 1, 0},
      {"model RQ-P52 RIDI", FiscalMemoryDump(kSerial, "RQ-P52 RIDI"), "a.bin", 0, 1, 0, 2, 0},
      {"model RQ-P59 DIDOZ", FiscalMemoryDump(kSerial, "RQ-P59 DIDOZ"), "a.bin", 0, 1, 0, 3, 0},
      {"model RQ-N550G", FiscalMemoryDump(kSerial, "RQ-N550G"), "a.bin", 0, 1, 0, 4, 0},
      {"model RQ-N720G signed", Signed(FiscalMemoryDump(kSerial, "RQ-N720G")), "a.bin", 0, 1, 0, 4, 1},
      {"unknown model", FiscalMemoryDump(kSerial, "OUTRA"), "a.bin", 0, 1, 0, 0, 0},
      {"serial not KO", FiscalMemoryDump("XO030000000000000123", "RQ-P59 KX"), "a.bin", 1, 0, 0, 0, 0},
      {"serial short", FiscalMemoryDump("KO03", "RQ-P59 KX"), "a.bin", 1, 0, 0, 0, 0},
      {"serial with ../", FiscalMemoryDump("KO/../../../../etc/x", "RQ-P59 KX"), "a.bin", 1, 0, 0, 0, 0},
      {"no identification record", std::string(50, 'z'), "a.bin", 1, 0, 0, 0, 0},
      {"empty file", "", "a.bin", 1, 0, 0, 0, 0},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    const std::string sPath = std::string("\\dumps\\") + c.szFile;
    WriteFile(sPath, c.sBytes);
    stBinaryFileIdent ident;
    // No row expects 55, so a field the identification fails to set shows up as a mismatch.
    ident.iKind = ident.iSubKind = ident.iGeneration = 55;
    ASSERT_EQ(Runs().iIdentifyBinaryFile(sPath.c_str(), &ident), c.iResult);
    // A refused file promises nothing about the fields, so they are checked on success alone.
    if (c.iResult != 0) continue;
    EXPECT_EQ(ident.iKind, c.iKind);
    EXPECT_EQ(ident.iSubKind, c.iSubKind);
    EXPECT_EQ(ident.iGeneration, c.iGeneration);
    EXPECT_EQ(ident.bSigned, c.bSigned);
  }
  EXPECT_TRUE(Requests().empty()) << "identification asks the printer nothing";
}

TEST_F(DownloadsTest, IdentificationKeepsTheHeaderFieldsAndTheSerialNumber) {
  // The four leading bytes move every header field by four: the serial is read from offset 23 and
  // the type digit from 111.
  WriteFile("\\h.bin", std::string("\x07\0\0\0", 4) + Header("QVVVB", '4', "KO030000000000000999"));
  stBinaryFileIdent ident;
  ASSERT_EQ(Runs().iIdentifyBinaryFile("\\h.bin", &ident), 0);
  EXPECT_STREQ(ident.szSignature, "QVVVB");
  EXPECT_STREQ(ident.szHeader2, "HEADER02");
  EXPECT_STREQ(ident.szSerial, "KO030000000000000999");
  EXPECT_STREQ(ident.szFirstCoo, "0000123");
  EXPECT_STREQ(ident.szLastCoo, "0000456");
  EXPECT_STREQ(ident.szTypeDigit, "4");

  const std::string kSerial = "KO030000000000000123";
  WriteFile("\\mf.bin", FiscalMemoryDump(kSerial, "RQ-P59 RIDI"));
  // The same ident is used again without clearing, and the two serials differ, so one left over
  // from the header file would fail the check below.
  ASSERT_EQ(Runs().iIdentifyBinaryFile("\\mf.bin", &ident), 0);
  EXPECT_EQ(ident.szSerial, kSerial);
}

TEST_F(DownloadsTest, IdentificationOfAJournalFileRepointsTheJournal) {
  CSerialJournal journal;
  // App() holds a plain pointer to this local object, so the fixture's journal has to be put back
  // before the test ends.
  App().pJournal = &journal;
  WriteFile("\\j.dat", "MFD_IND" + std::string(300, 'j'));
  // Cleared first, so that the 1 expected below can come from the identification alone.
  App().bJournalPathsPending = 0;
  journal.sSerial = "KO030000000000000777";
  stBinaryFileIdent ident;
  ASSERT_EQ(Runs().iIdentifyBinaryFile("\\j.dat", &ident), 0);
  EXPECT_EQ(ident.iKind, 3);
  EXPECT_EQ(ident.iGeneration, 2);
  EXPECT_STREQ(ident.szSerial, "KO030000000000000777");
  // One identification sets the journal's path exactly once.
  EXPECT_EQ(journal.paths.size(), 1u);
  EXPECT_EQ(App().bJournalPathsPending, 1) << "the journal's folders are set again at the next begin";

  // The file stays the same and the journal's answer changes: a serial one character short, one
  // with the wrong prefix, and one of full length holding path characters. Each must turn the
  // result into 1.
  for (const char* szBad : {"KO03000000000000077", "XY030000000000000777", "KO0300000000000/../x"}) {
    SCOPED_TRACE(szBad);
    journal.sSerial = szBad;
    EXPECT_EQ(Runs().iIdentifyBinaryFile("\\j.dat", &ident), 1);
  }
  App().pJournal = &m_journal;
}

TEST_F(DownloadsTest, IdentificationRefusesWhatCannotBeOpened) {
  stBinaryFileIdent ident;
  EXPECT_EQ(Runs().iIdentifyBinaryFile("", &ident), 1);
  EXPECT_EQ(Runs().iIdentifyBinaryFile(nullptr, &ident), 1);
  EXPECT_EQ(Runs().iIdentifyBinaryFile("\\no\\such.bin", &ident), 1);
  // With no file to open, a null result pointer must also end in a plain refusal.
  EXPECT_EQ(Runs().iIdentifyBinaryFile("\\no\\such.bin", nullptr), 1);
  EXPECT_EQ(App().LastStatus().iParamError, 0) << "identification records no status";
}

}  // namespace
}  // namespace norvane::test
