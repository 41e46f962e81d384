// The cheque operations against the simulator: the layout file and where it is found, the
// city adjustment, the cheque's fields, the document check of old builds and the MICR reading
// with its waits on the fake clock.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "operations_fixture.h"

namespace norvane::test {
namespace NORVANE_UNITY_ID {

// Command codes as stSimRequest::wCommand carries them. The request lists spell the same number in
// hex before the slash, so kCheque shows up there as "EE10/0000".
constexpr uint16_t kState = 0x0001;
constexpr uint16_t kCheque = 0xEE10;
constexpr uint16_t kFirstTable = 0xEE18;
constexpr uint16_t kSecondTable = 0xEE1A;
constexpr uint16_t kCurrency = 0xEE20;
constexpr uint16_t kMicrStart = 0x0721;
constexpr uint16_t kMicrRead = 0x0724;
constexpr uint16_t kMicrEnd = 0x0722;
// Thirty characters is the width at which the layout values go out unadjusted. A test that is not
// about the city adjustment passes this name so that the numbers of the file arrive unchanged.
constexpr char kCity30[] = "Sao Paulo - Capital - SP - BR.";  // 30 characters

// Fixture for a connected printer whose model the cheque operations accept, with logging on and
// firmware build 311. Reading requests through Requests() or SlipRequests() empties the
// simulator's list, so within one step FieldsOf() and iCount() have to be asked first. Tests that
// loop over cases drain the list at the top of each case for the same reason.
class ChequeTest : public COperationsTest {
 protected:
  void SetUp() override {
    COperationsTest::SetUp();
    // This is the model answer the cheque operations accept. With "RQ-P59 KX" in its place they
    // end with 0307, as the last test of the fixture shows.
    m_sim.SetReply(0x0402, 0x0000, PrinterData("KV01000001", "RQ-K4200 SLIP"));
    // The data folder, which is the second place searched for poscheque.dat when no cheque folder
    // is set.
    std::snprintf(App().stSettings_.szPath, sizeof App().stSettings_.szPath, "\\Dados\\");
    Connect();
    LogOn();
    char szClock[16] = "";
    ASSERT_EQ(App().iObterHoraRelogio(szClock), 0);
    // Kept by name so that SlipRequests() can drop this request wherever the model check repeats
    // it.
    m_sClock = Requests().at(0);
    // Build 311 is past the limits tested here: the document check that ends with build 278 and
    // the reader polling that ends with build 243. Tests of those limits set their own build.
    App().iFirmwareBuild = 311;
    NewLogLines();
  }
  // The requests since the last call without the model check's clock and model queries.
  std::vector<std::string> SlipRequests() {
    // Requests() hands over the list and starts a new one, so two calls in a row never show the
    // same request twice.
    std::vector<std::string> names;
    for (const std::string& sName : Requests()) {
      if (sName != m_sClock && sName != "0402/0000") names.push_back(sName);
    }
    return names;
  }
  // The texts after the extension word of the last request with that code.
  std::vector<std::string> FieldsOf(uint16_t wCommand) {
    std::vector<std::string> fields;
    for (const stSimRequest& request : m_sim.Requests()) {
      if (request.wCommand == wCommand) {
        // Each match overwrites the one before, so the last request wins. Without a match the
        // result stays empty, which is what the "no table sent" cases compare with. A matching
        // request needs at least the two leading fields that are skipped here.
        fields.assign(request.fields.begin() + 2, request.fields.end());
      }
    }
    return fields;
  }
  int iCount(uint16_t wCommand) {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const stSimRequest& request : m_sim.Requests()) n += request.wCommand == wCommand;
    return n;
  }
  const stLastStatus& Status() { return App().LastStatus(); }
  void PollsTakeASecond() {
    // Returning no reply leaves the request to the queued and set replies, so the handler changes
    // the time and nothing else. The time limit of a polling loop can then be reached without real
    // waiting.
    m_sim.SetHandler([this](const stSimRequest& request) -> std::optional<stSimReply> {
      if (request.wCommand == kState) m_env.Advance(1000);
      return std::nullopt;
    });
  }
  // Prints with fixed values except for the bank, which picks the layout line, and the city, whose
  // length drives the adjustment.
  int iPrintEX(const char* szBank, const char* szCity) {
    return App().iChequeImprimirEX(szBank, "1500", 2, "Payee", szCity, "13/03/24", "Msg");
  }
  std::string m_sClock;
};

// A layout line: the bank and the fifteen fields.
std::string LayoutLine(const std::string& sBank, const std::string& sFields) {
  // Fields are written as passed, blanks included, so a test can also build short or invalid
  // lines.
  return sBank + "," + sFields + "\r\n";
}
// The blanks and missing leading zeros are deliberate input: the expected tables show 5 sent as
// "005" and 7 as "07". Counting from f0, the values f4 to f6 are two digits wide and the others
// three.
constexpr char kBank341Fields[] = "  12, 5, 100, 1, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17";
constexpr char kDefaultFields[] = "200,201,202,203,21,22,23,204,205,206,207,208,209,210,211";

// Prints for bank 341 with different files in place and tells by the table values which line was
// used. The two sets of numbers do not overlap in the second table, so a wrong file or a wrong
// line cannot pass unnoticed.
TEST_F(ChequeTest, LayoutFileIsFoundAndReadIntoTheTables) {
  // The fifteen fields are split over two commands: f9 to f14 go into the first table and f0 to f8
  // into the second, each after the slot "01".
  const std::vector<std::string> kBank341First = {"01", "012", "013", "014", "015", "016", "017"};
  const std::vector<std::string> kBank341Second = {"01",  "012", "005", "100", "001",
                                                   "07",  "08",  "09",  "010", "011"};
  const std::vector<std::string> kDefaultSecond = {"01",  "200", "201", "202", "203",
                                                   "21",  "22",  "23",  "204", "205"};
  const std::string sBank341 = LayoutLine("341", kBank341Fields);
  // The line for bank 1 is the default, used when the wanted bank has no valid line. The blank
  // before the 1 checks that the bank column may be padded too.
  const std::string sDefault = LayoutLine(" 1", kDefaultFields);
  // The remainder after the 999th character would read as a valid line for bank 341.
  const std::string sOverlong =
      "999," + std::string(995, ' ') + "," + LayoutLine("341", kBank341Fields);
  struct stCase {
    const char* szName;
    std::map<std::string, std::string> files;  // printer-style path -> contents
    // Empty means no cheque folder is set: the root folder is searched first, then the data
    // folder. A folder given here replaces both.
    const char* szChequeFolder;
    int iResult;
    std::vector<std::string> secondTable;  // empty: no table sent
  };
  // In the first case the default stands before the line for 341 and still loses, so the search
  // cannot stop at the first usable line. In the last case the root file would match but lies
  // outside the cheque folder, so the call fails.
  const stCase cases[] = {
      {"bank line in the root folder",
       {{"poscheque.dat", sDefault + sBank341}}, "", 0, kBank341Second},
      {"a zero field voids the line, the default stands in",
       {{"poscheque.dat", LayoutLine("341", "12,5,0,1,7,8,9,10,11,12,13,14,15,16,17") + sDefault}},
       "", 0, kDefaultSecond},
      {"a missing field voids the line",
       {{"poscheque.dat", sDefault + LayoutLine("341", "12,5,100")}}, "", 0, kDefaultSecond},
      {"no line for the bank and no default",
       {{"poscheque.dat", LayoutLine("237", kBank341Fields)}}, "", 1, {}},
      {"an overlong line is skipped whole",
       {{"poscheque.dat", sOverlong + sDefault}}, "", 0, kDefaultSecond},
      {"the data folder when the root has none",
       {{"\\Dados\\poscheque.dat", sBank341}}, "", 0, kBank341Second},
      {"the root folder before the data folder",
       {{"poscheque.dat", sDefault}, {"\\Dados\\poscheque.dat", sBank341}}, "", 0,
       kDefaultSecond},
      {"the cheque folder ending with a backslash",
       {{"\\Cheques\\poscheque.dat", sBank341}, {"poscheque.dat", sDefault}}, "\\Cheques\\", 0,
       kBank341Second},
      {"only the cheque folder is searched when set",
       {{"poscheque.dat", sBank341}}, "\\Cheques\\", 1, {}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    for (const char* szName : {"poscheque.dat", "\\Dados\\poscheque.dat",
                               "\\Cheques\\poscheque.dat"}) {
      // The cases share one set of host folders. A root file left from an earlier case would be
      // found before the data folder's file and hide what the next case checks.
      std::remove(m_env.Host(szName).c_str());
    }
    for (const auto& [sPath, sData] : c.files) WriteFileBytes(m_env.Host(sPath), sData);
    std::snprintf(App().szChequeFolder, sizeof App().szChequeFolder, "%s", c.szChequeFolder);
    // Drops the requests of the previous case, so that its tables are not taken for this one's.
    Requests();
    EXPECT_EQ(iPrintEX("341", kCity30), c.iResult);
    EXPECT_EQ(FieldsOf(kSecondTable), c.secondTable);
    if (c.iResult == 0) {
      if (c.secondTable == kBank341Second) {
        EXPECT_EQ(FieldsOf(kFirstTable), kBank341First);
      }
      // Loaded into and printed from slot "01", whatever bank was asked for.
      EXPECT_EQ(FieldsOf(kCheque).at(0), "01");
    } else {
      // Without a usable line the call ends before either table or the cheque goes out. The
      // failure is recorded as a return code and not as a parameter error.
      EXPECT_EQ(iCount(kFirstTable), 0);
      EXPECT_EQ(iCount(kCheque), 0);
      EXPECT_EQ(Status().iReturnCode, 0x3002);
      EXPECT_EQ(Status().iParamError, 0);
    }
  }
}

// The state query is the single slip request, so the search for the file comes after it and before
// anything that would change the printer.
TEST_F(ChequeTest, MissingLayoutFileIsLoggedAndRefused) {
  EXPECT_EQ(iPrintEX("341", kCity30), 1);
  EXPECT_EQ(SlipRequests(), std::vector<std::string>{"0001/0000"});
  EXPECT_EQ(Status().iReturnCode, 0x3002);
  std::vector<std::string> lines = NewLogLines();
  // The log is in a single-byte character set, where E3 is the a with tilde. The letter after the
  // escape must not be a hex digit, or the compiler would read it as part of the number.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "ERRO: O arquivo poscheque.dat n\xE3o foi encontrado."),
            lines.end());
}

// Each character short of 30 takes 12 off f2 and 1 off each of f4, f5 and f6. A city of 25 is 5
// short: f2 goes from 102 to 42 and f4 from 40 to 35. At 30 and above nothing is changed, so a
// longer city does not widen the layout.
TEST_F(ChequeTest, ShortCityNarrowsTheLayout) {
  WriteFileBytes(m_env.Host("poscheque.dat"),
                 LayoutLine("341", "100,101,102,103,40,41,42,104,105,106,107,108,109,110,111"));
  struct stCase {
    size_t nCity;
    std::vector<std::string> secondTable;
  };
  const stCase cases[] = {
      {25, {"01", "100", "101", "42", "103", "35", "36", "37", "104", "105"}},
      {30, {"01", "100", "101", "102", "103", "40", "41", "42", "104", "105"}},
      {40, {"01", "100", "101", "102", "103", "40", "41", "42", "104", "105"}},
  };
  // The file is written once before the loop and stays the same, so the differences between the
  // cases come from the city length alone.
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.nCity);
    Requests();
    EXPECT_EQ(iPrintEX("341", std::string(c.nCity, 'c').c_str()), 0);
    EXPECT_EQ(FieldsOf(kSecondTable), c.secondTable);
  }

}

// A common city leaves an adjusted value below 0: it goes to the printer with its sign, and the
// cheque is printed. Only a value that needs more than three characters stops the cheque.
TEST_F(ChequeTest, AdjustedValuesBelowZeroAreSent) {
  struct stCase {
    const char* szName;
    const char* szFields;
    std::string sCity;
    int iResult;
    std::vector<std::string> secondTable;  // empty: no table sent
  };
  // The limit lies between f2 values of 153 and 152: less 252 they give -99, which fits three
  // characters, and -100, which does not. Adjusted values are sent without leading zeros. An f4 of
  // 21 may become "0" here, although a zero written in the file voids its line.
  const stCase cases[] = {
      // 30 - 9 = 21 columns short: f2 200 - 252, f4 to f6 less 21.
      {"SAO PAULO", "100,101,200,103,21,22,23,104,105,106,107,108,109,110,111", "SAO PAULO", 0,
       {"01", "100", "101", "-52", "103", "0", "1", "2", "104", "105"}},
      {"nine columns short", "100,101,102,103,40,41,42,104,105,106,107,108,109,110,111",
       std::string(21, 'c'), 0,
       {"01", "100", "101", "-6", "103", "31", "32", "33", "104", "105"}},
      {"the smallest value of three characters",
       "100,101,153,103,40,41,42,104,105,106,107,108,109,110,111", "SAO PAULO", 0,
       {"01", "100", "101", "-99", "103", "19", "20", "21", "104", "105"}},
      {"four characters", "100,101,152,103,40,41,42,104,105,106,107,108,109,110,111",
       "SAO PAULO", 1, {}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    // Replaces the file of the previous case, so each case is read from its own line.
    WriteFileBytes(m_env.Host("poscheque.dat"), LayoutLine("341", c.szFields));
    Requests();
    // Clears older log lines, so that the message looked for below comes from this case.
    NewLogLines();
    EXPECT_EQ(iPrintEX("341", c.sCity.c_str()), c.iResult);
    EXPECT_EQ(FieldsOf(kSecondTable), c.secondTable);
    if (c.iResult == 0) {
      EXPECT_EQ(iCount(kCheque), 1);
      // Field 3 after the extension word is the city. It is sent as given, since the shortage
      // moves the columns and does not pad the text.
      EXPECT_EQ(FieldsOf(kCheque).at(3), c.sCity);
      EXPECT_EQ(Status().iReturnCode, 0);
    } else {
      // The adjustment is checked before the tables are sent, so a refused layout leaves the
      // printer's slot untouched.
      EXPECT_EQ(SlipRequests(), std::vector<std::string>{"0001/0000"});
      EXPECT_EQ(Status().iReturnCode, 0x3002);
      std::vector<std::string> lines = NewLogLines();
      // The message names the field and its adjusted value: 152 - 12 * 21 = -100, for the 9
      // characters of the city.
      EXPECT_NE(std::find(lines.begin(), lines.end(),
                          "Campo f2 do leiaute do cheque fica -100 para uma cidade de 9 "
                          "caracteres: mais de tr\xEAs caracteres, cheque n\xE3o impresso"),
                lines.end());
    }
  }
}

// The printer refuses the second table with 0A05, yet the caller finds 3002, the same code as for
// a missing layout. The cheque must not follow, because it would be printed from a slot that was
// not loaded.
TEST_F(ChequeTest, RefusedLayoutTableRecordsNoLayout) {
  WriteFileBytes(m_env.Host("poscheque.dat"), LayoutLine("341", kBank341Fields));
  // The reply is set under extension word 0001, the one this table is sent with.
  m_sim.SetReply(kSecondTable, 0x0001, Reply({}, 0x0A05));
  EXPECT_EQ(iPrintEX("341", kCity30), 1);
  EXPECT_EQ(Status().iReturnCode, 0x3002);
  EXPECT_EQ(iCount(kCheque), 0);
}

// The plain print call uses the bank itself as the slot and sends no tables, so no layout file is
// needed. Texts are cut to their widths: 59 for the payee, 30 for the city and 56 for each message
// line.
TEST_F(ChequeTest, ChequeFieldsAreLaidOutAsThePrinterTakesThem) {
  struct stCase {
    const char* szValue;
    int iDecimals;
    std::string sMessage;
    const char* szSentValue;
    std::string sLine1;
    std::string sLine2;
  };
  const std::string s60 = std::string(56, 'a') + "bcde";
  // With three decimals the last digit is dropped, not rounded: "12345" goes out as "1234". A
  // message that fits in one line is set to the right: 46 blanks and 10 letters make 56. A message
  // of 60 fills the first line and leaves its last 4 characters, without padding, for the second.
  const stCase cases[] = {
      {"12345", 3, "short text", "1234", std::string(46, ' ') + "short text", ""},
      {"12345", 2, s60, "12345", std::string(56, 'a'), "bcde"},
      {"1234567890123456", 2, "m", "1234567890123456", std::string(55, ' ') + "m", ""},
      {"123456789012345678", 3, "m", "12345678901234567", std::string(55, ' ') + "m", ""},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szValue);
    Requests();
    EXPECT_EQ(App().iChequeImprimir("341", c.szValue, c.iDecimals,
                                    std::string(70, 'p').c_str(), std::string(35, 'c').c_str(),
                                    "13/03/24", c.sMessage.c_str()),
              0);
    EXPECT_EQ(FieldsOf(kCheque),
              (std::vector<std::string>{"341", c.szSentValue, std::string(59, 'p'),
                                        std::string(30, 'c'), c.sLine1, c.sLine2, "13/03/24"}));
    EXPECT_EQ(SlipRequests(), (std::vector<std::string>{"0001/0000", "EE10/0000"}));
  }

  // What exceeds two lines is lost: of 120 characters the first 56 fill line one, the next 56 line
  // two, and the last 8 are not sent.
  const std::string s120 = std::string(56, 'a') + std::string(64, 'b');
  App().iChequeImprimir("341", "1", 2, "p", "c", "d", s120.c_str());
  EXPECT_EQ(FieldsOf(kCheque).at(5), std::string(56, 'b'));

  Requests();
  // Twenty digits are too many. The value is checked before the state query, so the request list
  // stays empty.
  EXPECT_EQ(App().iChequeImprimir("341", "12345678901234567890", 2, "p", "c", "d", "m"), 1);
  EXPECT_EQ(Status().iParamError, 0x0702);
  EXPECT_EQ(SlipRequests(), std::vector<std::string>{});
}

// One state query decides what goes before the cheque. An open document stops builds up to 278
// with 0102. The two printer states each add one command first, and the state is not asked again
// afterwards.
TEST_F(ChequeTest, ChequeStateStepsBeforeTheCommand) {
  struct stCase {
    const char* szName;
    int iBuild;
    uint16_t wPrinterStatus;
    uint16_t wFiscalStatus;
    int iResult;
    std::vector<std::string> requests;
  };
  const stCase cases[] = {
      {"build 278 with a document open", 278, 0x0000, 0x0002, 1, {"0001/0000"}},
      {"build 279 with a document open", 279, 0x0000, 0x0002, 0, {"0001/0000", "EE10/0000"}},
      {"build 278 without a document", 278, 0x0000, 0x0000, 0, {"0001/0000", "EE10/0000"}},
      {"slip printing pending", 311, 0x0080, 0x0000, 0,
       {"0001/0000", "EE12/0000", "EE10/0000"}},
      {"nibble 6", 311, 0x0060, 0x0000, 0, {"0001/0000", "0725/0000", "EE10/0000"}},
  };
  for (const stCase& c : cases) {
    SCOPED_TRACE(c.szName);
    App().iFirmwareBuild = c.iBuild;
    // Queued, so it answers one state query and does not carry over into the next case.
    m_sim.QueueReply(kState, 0x0000, Reply({}, 0, c.wPrinterStatus, c.wFiscalStatus));
    Requests();
    EXPECT_EQ(App().iChequeImprimir("341", "100", 2, "p", "c", "d", "m"), c.iResult);
    EXPECT_EQ(SlipRequests(), c.requests);
    if (c.iResult != 0) {
      EXPECT_EQ(Status().iReturnCode, 0x0102);
    }
  }
}

TEST_F(ChequeTest, CurrencyNamesAndTablesGoOutAsGiven) {
  // The first name is cut to 20 characters and the second fits as it is.
  EXPECT_EQ(App().iChequeConfigurarMoeda(std::string(25, 'r').c_str(), "reais"), 0);
  EXPECT_EQ(FieldsOf(kCurrency), (std::vector<std::string>{std::string(20, 'r'), "reais"}));

  // The first table may hold an empty value, which is sent as an empty field so that the positions
  // of the others are kept.
  const char* const aszFirst[6] = {"1", "2", "3", "4", "5", ""};
  EXPECT_EQ(App().iChequeConfigurarParametros1("01", aszFirst), 0);
  EXPECT_EQ(FieldsOf(kFirstTable), (std::vector<std::string>{"01", "1", "2", "3", "4", "5", ""}));
  // The second table needs every value.
  const char* const aszSecond[9] = {"1", "2", "3", "4", "5", "6", "7", "", "9"};
  Requests();
  EXPECT_EQ(App().iChequeConfigurarParametros2("01", aszSecond), 1);
  EXPECT_EQ(Status().iParamError, 0x0609);
  EXPECT_EQ(SlipRequests(), std::vector<std::string>{});

  // An empty folder is refused, while one that is too long is accepted and cut to 1024 characters.
  EXPECT_EQ(App().iChequeSetPath(""), 1);
  EXPECT_EQ(Status().iParamError, 0x0601);
  EXPECT_EQ(App().iChequeSetPath(std::string(1100, 'f').c_str()), 0);
  EXPECT_EQ(std::string(App().szChequeFolder), std::string(1024, 'f'));
}

// ---- MICR ----

TEST_F(ChequeTest, MicrReadingCopiesTheCharactersAndEndsTheReading) {
  m_sim.SetReply(kMicrRead, 0x0000, Reply({std::string(300, '7')}));
  char szOut[256];
  EXPECT_EQ(App().iChequeLerMICR(szOut), 0);
  EXPECT_EQ(std::string(szOut), std::string(255, '7'));
  EXPECT_EQ(FieldsOf(kMicrStart), (std::vector<std::string>{"1", "N", "N"}));
  EXPECT_EQ(SlipRequests(), (std::vector<std::string>{"0721/0000", "0001/0000", "0724/0000",
                                                      "0001/0000", "0722/0000", "0001/0000",
                                                      "EE12/0000"}));
}

TEST_F(ChequeTest, MicrReadAgainAndRefusedStart) {
  // The queued refusal is used first and the set reply answers from then on. A read that ends with
  // 030E is therefore seen to be repeated, and the second one delivers the text.
  m_sim.QueueReply(kMicrRead, 0x0000, Reply({}, 0x030E));
  m_sim.SetReply(kMicrRead, 0x0000, Reply({"<123<456>"}));
  char szOut[256] = "";
  EXPECT_EQ(App().iChequeLerMICR(szOut), 0);
  EXPECT_EQ(iCount(kMicrRead), 2);
  EXPECT_EQ(std::string(szOut), "<123<456>");

  struct stCase {
    int iEmulation;
    uint16_t wStartCode;
    int32_t iRecorded;
  };
  // With the emulation on, 0306 from the start command is recorded as 0310. With it off, the
  // printer's code is kept, and so is 0301. In each case the call ends after the state query
  // without a read.
  const stCase cases[] = {{0, 0x0306, 0x0306}, {1, 0x0306, 0x0310}, {0, 0x0301, 0x0301}};
  for (const stCase& c : cases) {
    // Puts both inputs into one number: emulation 1 with 0306 traces as 0x10306, printed as 66310.
    SCOPED_TRACE(c.iEmulation * 0x10000 + c.wStartCode);
    App().stSettings_.bEmulaCMC7 = static_cast<uint8_t>(c.iEmulation);
    m_sim.SetReply(kMicrStart, 0x0000, Reply({}, c.wStartCode));
    Requests();
    EXPECT_EQ(App().iChequeLerMICR(szOut), 1);
    EXPECT_EQ(Status().iReturnCode, c.iRecorded);
    EXPECT_EQ(SlipRequests(), (std::vector<std::string>{"0721/0000", "0001/0000"}));
  }
}

// Build 243 is the last one that waits for the reader by polling the state. Of the status words
// queued below, 0010 keeps it waiting and 0030 lets the read go out, so three state queries stand
// between start and read.
TEST_F(ChequeTest, MicrBelowBuild244PollsUntilTheReaderIsReady) {
  App().iFirmwareBuild = 243;
  PollsTakeASecond();
  // A start the printer refused does not stop these builds: they wait for the reader.
  m_sim.SetReply(kMicrStart, 0x0000, Reply({}, 0x0306));
  m_sim.QueueReply(kState, 0x0000, Reply({}, 0, 0x0000));  // the state query
  m_sim.QueueReply(kState, 0x0000, Reply({}, 0, 0x0010));
  m_sim.QueueReply(kState, 0x0000, Reply({}, 0, 0x0030));
  m_sim.SetReply(kMicrRead, 0x0000, Reply({"123"}));
  char szOut[256] = "";
  EXPECT_EQ(App().iChequeLerMICR(szOut), 0);
  EXPECT_EQ(std::string(szOut), "123");
  EXPECT_EQ(SlipRequests(), (std::vector<std::string>{"0721/0000", "0001/0000", "0001/0000",
                                                      "0001/0000", "0724/0000", "0001/0000",
                                                      "0722/0000", "0001/0000", "EE12/0000"}));

  // A reader that never gets ready: 10 s of fake time, then 1 with the last poll recorded.
  m_sim.SetReply(kState, 0x0000, Reply({}, 0, 0x0010, 0x0004));
  const int64_t llBefore = m_env.MonotonicMs();
  EXPECT_EQ(App().iChequeLerMICR(szOut), 1);
  // The upper bound leaves room for the polls, which move the clock in steps of a second, so the
  // limit is overshot by a little.
  EXPECT_GT(m_env.MonotonicMs() - llBefore, 10000);
  EXPECT_LT(m_env.MonotonicMs() - llBefore, 13000);
  // The reading of the first part does not count, because SlipRequests() above emptied the list.
  EXPECT_EQ(iCount(kMicrRead), 0);
  EXPECT_EQ(Status().iPrinterStatus, 0x0010);
  EXPECT_EQ(Status().iFiscalStatus, 0x0004);
}

TEST_F(ChequeTest, AnotherModelRefusesTheChequeOperations) {
  // The model read earlier is kept, so it has to be marked unread before the new answer is asked
  // for.
  App().szPrinterModel.MarkUnread();
  m_sim.SetReply(0x0402, 0x0000, PrinterData("KV01000001", "RQ-P59 KX"));
  char szOut[256] = "";
  // The arguments are valid throughout, so that the refusal can come from the model and not from a
  // parameter check.
  const char* const aszFirst[6] = {"1", "2", "3", "4", "5", "6"};
  const char* const aszSecond[9] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  const int aiResults[] = {
      App().iChequeConfigurarMoeda("real", "reais"),
      App().iChequeConfigurarParametros1("01", aszFirst),
      App().iChequeConfigurarParametros2("01", aszSecond),
      App().iChequeImprimir("341", "100", 2, "p", "c", "d", "m"),
      App().iChequeLerMICR(szOut),
  };
  for (int iResult : aiResults) EXPECT_EQ(iResult, 1);
  EXPECT_EQ(Status().iReturnCode, 0x0307);
  EXPECT_EQ(SlipRequests(), std::vector<std::string>{});
}

}  // namespace
}  // namespace norvane::test
