// The generation 4 identification records and the configuration block, sub-template by
// sub-template, on hand-made dumps: what each one sets, the dumps whose header announces text
// tables (no accumulated totals), the block's end and its failure in each of its callers.
#include <cstdint>
#include <functional>
#include <limits>

#include "mfd4_fixture.h"

namespace norvane::test::mfd4 {
namespace NORVANE_UNITY_ID {

Bytes Names(int iCount, const char* szPrefix) {
  Bytes out;
  for (int i = 0; i < iCount; ++i) out += Text(szPrefix + std::to_string(i));
  return out;
}

class Mfd4ConfigurationTest : public Mfd4Fixture {
 protected:
  // One entry report around the block; the run must read it to its end.
  void RunBlock(const Bytes& block, char cType = '0') {
    const stMfdRunStatus status =
        Run(Header(cType) + Intervention(10, block) + "KO" + (cType == '3' ? EmptyTextTables() : Bytes()));
    ASSERT_EQ(status.eResult, eMfdRunResult::kCompleted) << Report();
  }
};

TEST_F(Mfd4ConfigurationTest, EachSubTemplateSetsItsFields) {
  using Check = std::function<void(const CMfdParser4&)>;
  struct stCase {
    const char* szName;
    Bytes block;
    Check check;
  };
  const stCase kCases[] = {
      {"1722: linked flags most significant bit first, entry 0 never",
       Le16(1722) + Bytes("\x80\x00\x20", 3) + Names(20, "M"),
       [](const CMfdParser4& p) {
         for (int i = 0; i < kMfd4PaymentMeans; ++i) {
           EXPECT_EQ(p.Accounts().aPayment[i].bLinked, i == 1 || i == 19 ? 1 : 0) << i;
           EXPECT_EQ(p.Accounts().aPayment[i].szName, "M" + std::to_string(i));
         }
       }},
      {"1726: two-bit kinds, a zero byte in the middle",
       Le16(1726) + Bytes("\xE4\x00\x1B\x00\x00\x00\x00\xC0", 8) + Names(30, "N"),
       [](const CMfdParser4& p) {
         const int kKinds[12] = {3, 2, 1, 0, 0, 0, 0, 0, 0, 1, 2, 3};
         for (int i = 0; i < 12; ++i) EXPECT_EQ(p.Accounts().aNonFiscal[i].iKind, kKinds[i]) << i;
         EXPECT_EQ(p.Accounts().aNonFiscal[28].iKind, 3);
         EXPECT_STREQ(p.Accounts().aNonFiscal[29].szName, "N29");
       }},
      {"1728: the report names", Le16(1728) + Names(30, "R"),
       [](const CMfdParser4& p) { EXPECT_STREQ(p.Accounts().aReport[0].szName, "R0"); }},
      {"1863: 'a' is an ICMS rate, 'A' an ISS rate, 0 no rate",
       Le16(1863) + Bytes("aA\0b", 4) + Bytes(56, '\0') + Le16(1800) + Le16(500) + Le16(7) + Le16(1200) +
           Bytes(112, '\0'),
       [](const CMfdParser4& p) {
         const stMfd4TaxRate* aTax = p.Accounts().aTax;
         EXPECT_STREQ(aTax[0].szSymbol, "Ta");
         EXPECT_STREQ(aTax[1].szSymbol, "SA");
         EXPECT_STREQ(aTax[2].szSymbol, "");
         EXPECT_STREQ(aTax[3].szSymbol, "Tb");
         EXPECT_EQ(aTax[1].iRate, 500);
         EXPECT_EQ(aTax[3].iRate, 1200);
         char szRate[16] = "unchanged";
         int iNext = -1;
         EXPECT_TRUE(p.bFormatTaxRate('A', szRate, sizeof szRate, &iNext));
         EXPECT_STREQ(szRate, "5.00");
         EXPECT_EQ(iNext, 2);
         EXPECT_TRUE(p.bFormatTaxRate('b', szRate, sizeof szRate, &iNext));
         EXPECT_STREQ(szRate, "12.00");
         EXPECT_EQ(iNext, 4);
         EXPECT_FALSE(p.bFormatTaxRate('z', szRate, sizeof szRate, &iNext));
         EXPECT_EQ(iNext, 4);
         EXPECT_FALSE(p.bFormatTaxRate('a', nullptr, 0, &iNext));
       }},
      {"1862: the COO less one, the CRZ plus one",
       Counters({.iCoo = 1000, .iCrz = 15, .iCro = 2, .iGnf = 30, .iCcf = 40, .iGrg = 5, .iCfCancelled = 6,
                 .iCfd = 7, .iCdc = 8, .iNcn = 9, .iCfc = 10, .iSbAttempts = 11}),
       [](const CMfdParser4& p) {
         const int32_t* ai = p.Counters().ai;
         // The entry report's own header stepped the COO back to the printer's value.
         EXPECT_EQ(ai[kTotalsCooBC], 1000);
         EXPECT_EQ(ai[kTotalsCrzBC], 16);
         EXPECT_EQ(ai[kTotalsCroBC], 2);
         EXPECT_EQ(ai[kTotalsGnfBC], 30);
         EXPECT_EQ(ai[kTotalsCcfBC], 40);
         EXPECT_EQ(ai[kTotalsGrgBC], 5);
         EXPECT_EQ(ai[kTotalsCfcGeneralC], 6);
         EXPECT_EQ(ai[kTotalsCfdBC], 7);
         EXPECT_EQ(ai[kTotalsCdcBC], 8);
         EXPECT_EQ(ai[kTotalsNfcBC], 9);
         EXPECT_EQ(ai[kTotalsCfcBC], 10);
         EXPECT_EQ(ai[kTotalsSbAttemptsC], 11);
         EXPECT_EQ(ai[kTotalsNextCooBC], 1);  // the day's first COO stays
       }},
      {"1862: a COO of 0 stored less one wraps to 999,999, so the next document is 1",
       Counters({.iCoo = 0}), [](const CMfdParser4& p) { EXPECT_EQ(p.Counters().ai[kTotalsCooBC], 1); }},
      {"1861: the high part in units of 10^14", Le16(1861) + Le16(1) + Le(5, 8),
       [](const CMfdParser4& p) { EXPECT_EQ(p.Accounts().llGrandTotal, 100000000000005); }},
      {"1861: a total beyond 64 bits is held at the limit", Le16(1861) + Le16(0xFFFF) + Le(~0ULL, 8),
       [](const CMfdParser4& p) { EXPECT_EQ(p.Accounts().llGrandTotal, std::numeric_limits<int64_t>::max()); }},
      {"1877 and 1880: version and installation", Le16(1877) + "\x01\x02\x03" + Le16(8000) + Le(4000, 4) +
                                                       Le16(1880) + Text("02.03.04"),
       [](const CMfdParser4& p) {
         EXPECT_EQ(p.Ident().abVersion[2], 3);
         EXPECT_EQ(p.Ident().iSwInstallDay, 8000);
         EXPECT_EQ(p.Ident().iSwInstallSeconds, 4000);
         EXPECT_STREQ(p.Ident().szSoftwareVersion, "02.03.04");
       }},
      {"1878: at most three characters of its four bytes", Le16(1878) + "ABCD" + Le16(1901) + "\x05",
       [](const CMfdParser4& p) {
         EXPECT_STREQ(p.DocOption(), "ABC");
         EXPECT_EQ(p.iHeaderOption(), 5);
       }},
      {"1882 keeps the operator and the separated text; its lines are translated from 850",
       Le16(1883) + Text("OPERADOR") + Le16(1951) + Text("SEPARADO") + Owner("RAZ\xC7" "AO", "0007", "12 LOJA"),
       [](const CMfdParser4& p) {
         EXPECT_STREQ(p.Owner().szOwnerName, "RAZ\xC3" "AO");
         EXPECT_STREQ(p.Owner().szEcfNumber, "0007");
         EXPECT_STREQ(p.Owner().szStoreNumber, "12 LOJA");
         EXPECT_STREQ(p.Owner().szOperator, "OPERADOR");
         EXPECT_STREQ(p.Owner().szSeparatedText, "SEPARADO");
         EXPECT_EQ(p.Owner().bIssDiscountAllowed, 1);
       }},
      {"1894, 1897, 1900, 2147", Le16(1894) + "\x02" + Le16(1897) + "\x09" + Le16(1900) + "\x02" + Le16(2147) + "\x01",
       [](const CMfdParser4& p) {
         EXPECT_EQ(p.Ident().cMfAdditional, 2);
         // The entry report cleared it before its block and the block set it again.
         EXPECT_TRUE(p.bMfdNearFull());
       }},
      {"1947: decimals and rounding", Le16(1947) + "\x05",
       [](const CMfdParser4& p) {
         EXPECT_EQ(p.User().iQtyDecimals, 3);
         EXPECT_EQ(p.User().iPriceDecimals, 2);
         EXPECT_EQ(p.User().bRounding, 1);
       }},
      {"1948, 1949, 1967: the user's texts and the movement day",
       Le16(1967) + Text("11.222.333/0001-44") + Text("IE1") + Text("IM1") + Text("A") + Text("B") + Le16(1948) +
           Text("IM2") + Le16(1949) + Le16(8500) + Le(1, 4),
       [](const CMfdParser4& p) {
         EXPECT_STREQ(p.User().szUserCnpj, "11.222.333/0001-44");
         EXPECT_STREQ(p.User().szUserIe, "IE1");
         EXPECT_STREQ(p.User().szUserIm, "IM2");
         EXPECT_STREQ(p.User().szUserText5, "B");
         EXPECT_EQ(p.iMovementDate(), 8500);
       }},
      {"1964 and 1965: options by bit, the failed replacements", Le16(1964) + Le16(0x2101) + Le16(1965) + Le16(4),
       [](const CMfdParser4& p) {
         const uint8_t kOptions[12] = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
         for (int i = 0; i < 12; ++i) EXPECT_EQ(p.Owner().abOptions[i], kOptions[i]) << i;
         EXPECT_EQ(p.Accounts().abDayOptions[11], 1);
         EXPECT_EQ(p.Counters().ai[kTotalsSbAttemptsC], 4);
       }},
      {"1919: the accumulators and the fixed totalisers from them", [] {
         Bytes b = Le16(1919);
         for (int i = 0; i < 30; ++i) b += Le(static_cast<uint64_t>(100 + i), 6);
         return b;
       }(),
       [](const CMfdParser4& p) {
         const stMfd4Accounts& acc = p.Accounts();
         EXPECT_EQ(acc.allDay[kMfd4DayGrossSales], 100);
         EXPECT_EQ(acc.allDay[kMfd4DayChange], 129);
         // Entry 60 + 6 × group + kind from accumulator 11 + 3 × kind + group.
         EXPECT_STREQ(acc.aTax[60].szSymbol, "F1");
         EXPECT_EQ(acc.aTax[60].llDayTotal, 111);
         EXPECT_STREQ(acc.aTax[61].szSymbol, "I1");
         EXPECT_EQ(acc.aTax[61].llDayTotal, 114);
         EXPECT_STREQ(acc.aTax[65].szSymbol, "NS1");
         EXPECT_EQ(acc.aTax[65].llDayTotal, 126);
         EXPECT_STREQ(acc.aTax[66].szSymbol, "F2");
         EXPECT_EQ(acc.aTax[66].llDayTotal, 112);
         EXPECT_STREQ(acc.aTax[77].szSymbol, "NS3");
         EXPECT_EQ(acc.aTax[77].llDayTotal, 128);
         EXPECT_STREQ(acc.aTax[78].szSymbol, "");
       }},
      {"1920 to 1922 and 1966 carry their totals", [] {
         Bytes b = Le16(1920);
         for (int i = 0; i < 20; ++i) b += Le(static_cast<uint64_t>(i), 6);
         b += Le16(1921);
         for (int i = 0; i < 30; ++i) b += Le16(i);
         for (int i = 0; i < 30; ++i) b += Le(static_cast<uint64_t>(1000 + i), 6);
         b += Le16(1922);
         for (int i = 0; i < 30; ++i) b += Le16(50 + i);
         b += Le16(1966);
         for (int i = 0; i < 60; ++i) b += Le(static_cast<uint64_t>(7 * i), 6);
         return b;
       }(),
       [](const CMfdParser4& p) {
         const stMfd4Accounts& acc = p.Accounts();
         EXPECT_EQ(acc.aPayment[19].llAmount, 19);
         EXPECT_EQ(acc.aNonFiscal[29].iCount, 29);
         EXPECT_EQ(acc.aNonFiscal[29].llAmount, 1029);
         EXPECT_EQ(acc.aReport[3].iCount, 53);
         EXPECT_EQ(acc.aTax[59].llDayTotal, 413);
         EXPECT_STREQ(acc.aTax[63].szSymbol, "FS1");
       }},
  };
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    RunBlock(c.block);
    c.check(*m_pParser);
  }
}

TEST_F(Mfd4ConfigurationTest, ADumpWithTextTablesCarriesNoTotalsInTheConfiguration) {
  Bytes accumulators = Le16(1919);
  for (int i = 0; i < 30; ++i) accumulators += Le(static_cast<uint64_t>(100 + i), 6);
  // Each of the four is followed at once by the next sub-template: none reads an amount.
  RunBlock(accumulators + Le16(1920) + Le16(1921) + Le16(1922) + Le16(1966), '3');
  const stMfd4Accounts& acc = m_pParser->Accounts();
  EXPECT_TRUE(m_pParser->bTextTables());
  EXPECT_STREQ(acc.aTax[60].szSymbol, "F1");
  EXPECT_STREQ(acc.aTax[77].szSymbol, "NS3");
  // 1919 set the fixed totals; 1966 named them again without totals and left them.
  EXPECT_EQ(acc.aTax[60].llDayTotal, 111);
  EXPECT_EQ(acc.aPayment[0].llAmount, 0);
}

TEST_F(Mfd4ConfigurationTest, IdentificationRecordsReachTheClosingRecords) {
  struct stCase {
    const char* szCnpj;
    const char* szDigits;
  };
  for (const stCase& c : {stCase{"12.345/678-9", "00000123456789"}, stCase{"123", "00000000000123"},
                          stCase{"1234567890123456", "34567890123456"}}) {
    SCOPED_TRACE(c.szCnpj);
    Run(Header() + EcfIdentification("01.00.02", 'X', "SERIE123", "MODELO", "MARCA", "ECF-IF", 1, 2, 3, 8036, 3661) +
        UserIdentification(8037, 7322, c.szCnpj, "IE 9", "IM 8", "ABCDEFGHIJ") + Le16(1923) + Le16(1861) +
        Le16(0) + Le(123456, 8) + Counters({.iCoo = 10, .iCro = 4}) + Le16(1924) + "KO");
    EXPECT_STREQ(m_pParser->Ident().szSoftwareVersion, "01.00.02X");
    EXPECT_EQ(m_pParser->User().iPriceDecimals, 2);
    EXPECT_EQ(m_pParser->User().iQtyDecimals, 3);
    EXPECT_EQ(m_pParser->iMovementDate(), 8037);
    const std::string sDigits = c.szDigits;
    EXPECT_EQ(CallsOf("CtpSetEcfIdentification"),
              Calls{"CtpSetEcfIdentification({\"SERIE123\", 0, \"ECF-IF\", \"MARCA\", \"MODELO\", \"010203\", "
                    "\"20220101\", \"010101\", \"001\", \"" + sDigits + "\", \"MFD\"})"});
    EXPECT_EQ(CallsOf("CtpSetTaxpayer"),
              Calls{"CtpSetTaxpayer({\"SERIE123\", 0, \"MODELO\", \"" + sDigits +
                    "\", \"IE 9\", \"RAZ\\xC3O SOCIAL N\\xC3O DEFINIDA\", \"NAO DEFINIDO" + std::string(44, ' ') +
                    "NAO DEFINIDO" + std::string(52, ' ') + "\", \"20220102\", \"020202\", \"000004\", "
                    "\"000000000000123456\", \"\"})"});
    EXPECT_EQ(CallsOf("PafSetEcfIdentification"),
              Calls{"PafSetEcfIdentification({\"SERIE123\", 0, \"ECF-IF\", \"MARCA\", \"MODELO\", \"010203\", "
                    "\"20220101\", \"010101\", \"001\", \"" + sDigits + "\", \"IE 9\"})"});
  }
}

TEST_F(Mfd4ConfigurationTest, TheRecordBetweenDocumentsEndsAt1924WithOneC400AndStepsTheCoo) {
  const Bytes options("\x01\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00", 12);
  EXPECT_EQ(Run(Header() + Le16(1923) + Counters({.iCoo = 41, .iCrz = 2}) + Owner("DONO", "002", " 17", true, options) +
                Le16(1924) + Le16(1923) + Le16(1924) + "KO")
                .eResult,
            eMfdRunResult::kCompleted);
  // The first: COO 41 stored as 40, then one more; the second record steps it again.
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsCooBC], 42);
  // Inside a record between documents the owner carries the options (a byte of 1 sets one).
  EXPECT_EQ(m_pParser->Owner().abOptions[0], 1);
  EXPECT_EQ(m_pParser->Owner().abOptions[2], 1);
  EXPECT_EQ(m_pParser->Owner().abOptions[11], 0);
  EXPECT_EQ(m_pParser->Accounts().abDayOptions[2], 1);
  EXPECT_EQ(CallsOf("SpedC400"), (Calls{"SpedC400(0, 3, \"\", \"\", 17)", "SpedC400(0, 3, \"\", \"\", 17)"}));
  EXPECT_EQ(Report(), "");
}

TEST_F(Mfd4ConfigurationTest, AnUnknownSubTemplateFailsTheBlockWithoutC400AndEachCallerDecides) {
  // Between documents the failure is not reported behind a whole record: the loop reads on behind
  // the sub-template, here to a whole record, and the failed block gives nothing (its 1901).
  const Bytes kWholeRecord = Le16(1923) + Le16(1924);
  stMfdRunStatus status =
      Run(Header() + kWholeRecord + Le16(1923) + Le16(1901) + "\x03" + Le16(1999) + kWholeRecord + "KO");
  EXPECT_EQ(status.eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(CallsOf("SpedC400").size(), 2u);  // the whole records' alone
  EXPECT_EQ(m_pParser->iHeaderOption(), 0);
  EXPECT_EQ(Report(), "");
  // With no whole configuration before it, nothing sound stands in its place: the run stops.
  status = Run(Header() + Le16(1923) + Le16(1901) + "\x03" + Le16(1999) + kWholeRecord + "KO");
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
  // The data cannot end behind the failed record: it lost its end. Behind a whole one the run
  // stops at the end word; as the dump's first, at the sub-template it does not know.
  status = Run(Header() + kWholeRecord + Le16(1923) + Le16(1901) + "\x03" + Le16(1999) + "KO");
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(status.wTemplate, 0x4F4B);
  status = Run(Header() + Le16(1923) + Le16(1901) + "\x03" + Le16(1999) + "KO");
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(status.wTemplate, 1999);

  // An entry report goes on from the cursor too: here the loop then meets the whole record.
  status = Run(Header() + kWholeRecord + Le16(10) + Bytes(7, '\0') + Le16(1999) + kWholeRecord + "KO");
  EXPECT_EQ(status.eResult, eMfdRunResult::kCompleted);
  EXPECT_TRUE(CallsOf("MirrorDocHeader").empty());
  status = Run(Header() + Le16(10) + Bytes(7, '\0') + Le16(1999) + "KO");
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);

  // An exit report's failure ends the loop with a report naming the sub-template.
  status = Run(Header() + Le16(11) + Bytes(7, '\0') + Le16(1999) + "KO");
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(status.llOffset, 108 + 9);
  EXPECT_EQ(status.wTemplate, 1999);
  EXPECT_NE(Report().find("Template:0x07CF"), std::string::npos);

  // An exit report the data ends inside is reported at its own template.
  status = Run(Header() + Le16(11) + Bytes(7, '\0') + Le16(1901) + "\x01");
  EXPECT_EQ(status.eResult, eMfdRunResult::kUnreadableTemplate);
  EXPECT_EQ(status.llOffset, 108);
  EXPECT_EQ(status.wTemplate, 11);
}


// A value no printer writes fails the record, which is still read whole: in the middle of a dump
// the loop reads past it, but the data cannot end behind it. Each field's last value a printer
// writes ends the data as before.
// A record holding a value no printer writes fails and gives nothing: the loop reads past it
// behind a whole record of its kind, whose values stand, and stops at it where there is none.
TEST_F(Mfd4ConfigurationTest, ARecordHoldingAValueNoPrinterWritesIsReadPastButNeverEndsTheData) {
  const auto ecf = [](const std::string& sVersion, const std::string& sSerial, int iInstallSeconds) {
    return EcfIdentification(sVersion, 'X', sSerial, "MODELO", "MARCA", "ECF-IF", 1, 0, 1, 9000, iInstallSeconds);
  };
  // The record's own time, which the reader skips, stands 4 bytes after the template.
  const auto ecfAt = [&ecf](uint32_t dwOwnSeconds) {
    Bytes record = ecf("01.00.01", "SERIE", 3600);
    return record.replace(4, 4, Le(dwOwnSeconds, 4));
  };
  const auto user = [](int iSeconds, const std::string& sText4, const std::string& sWord) {
    Bytes record = UserIdentification(9000, iSeconds, "11.222.333/0001-81", "IE", "IM", sWord);
    return record.replace(record.find("T4"), 2, sText4);
  };
  const auto event = [](uint8_t bOption, const Bytes& more = Bytes(), int iCoo = 41) {
    Bytes options(12, '\0');
    options[11] = static_cast<char>(bOption);
    return Le16(1923) + Counters({.iCoo = iCoo}) + Owner("DONO", "001", "0001", true, options) + more + Le16(1924);
  };
  const auto installedAt = [](uint32_t dwSeconds) {
    return Le16(1877) + Bytes("\x01\x00\x01", 3) + Le16(9000) + Le(dwSeconds, 4);
  };
  const auto movementAt = [](uint32_t dwSeconds) { return Le16(1949) + Le16(9000) + Le(dwSeconds, 4); };
  struct stCase {
    const char* szName;
    Bytes record;
    bool bEndsTheData;
  };
  const stCase kCases[] = {
      {"identification: own time at the day's last second", ecfAt(86399), true},
      {"identification: own time past it", ecfAt(86400), false},
      {"identification: installation time at the day's last second", ecf("01.00.01", "SERIE", 86399), true},
      {"identification: installation time past it", ecf("01.00.01", "SERIE", 86400), false},
      {"identification: installation time of erased memory", ecf("01.00.01", "SERIE", -1), false},
      {"identification: a version text of 30 characters", ecf(std::string(30, 'V'), "SERIE", 3600), true},
      {"identification: one of 31", ecf(std::string(31, 'V'), "SERIE", 3600), false},
      {"identification: a serial of 31 characters", ecf("01.00.01", std::string(31, 'S'), 3600), true},
      {"identification: one of 32", ecf("01.00.01", std::string(32, 'S'), 3600), false},
      {"user: time at the day's last second", user(86399, "T4", "ABCDEFGHIJ"), true},
      {"user: time past it", user(86400, "T4", "ABCDEFGHIJ"), false},
      {"user: a fourth text of 3 characters", user(3600, "T44", "ABCDEFGHIJ"), false},
      {"user: a coding word of 15 letters", user(3600, "T4", "ABCDEFGHIJKLMNO"), true},
      {"user: one of 16", user(3600, "T4", "ABCDEFGHIJKLMNOP"), false},
      {"configuration: option bytes 0 and 1", event(1), true},
      {"configuration: an option byte of 2", event(2), false},
      {"configuration: an option byte of the ECF number's first digit", event('0'), false},
      {"configuration: installation time at the day's last second", event(0, installedAt(86399)), true},
      {"configuration: installation time past it", event(0, installedAt(86400)), false},
      {"configuration: movement time at the day's last second", event(0, movementAt(86399)), true},
      {"configuration: movement time past it", event(0, movementAt(86400)), false},
  };
  const Bytes kNext = UserIdentification(9001, 7200, "99", "IE 2", "IM 2", "ZYXWVUTSRQ");
  for (const stCase& c : kCases) {
    SCOPED_TRACE(c.szName);
    const std::string sName = c.szName;
    const Bytes whole = sName.rfind("identification", 0) == 0 ? ecf("01.00.01", "SERIE", 3600)
                        : sName.rfind("user", 0) == 0         ? user(3600, "T4", "ABCDEFGHIJ")
                                                              : event(0);
    EXPECT_EQ(Run(Header() + c.record + "KO").eResult == eMfdRunResult::kCompleted, c.bEndsTheData) << Report();
    // In the middle of the dump with no whole record of its kind before it, a failed record stops
    // the run: nothing sound stands in its place.
    EXPECT_EQ(Run(Header() + c.record + kNext + "KO").eResult == eMfdRunResult::kCompleted, c.bEndsTheData);
    // Behind a whole one the loop reads past it, and on to the next record.
    EXPECT_EQ(Run(Header() + whole + c.record + kNext + "KO").eResult, eMfdRunResult::kCompleted) << Report();
    EXPECT_STREQ(m_pParser->User().szUserCnpj, "99");
  }
  // A failed record gives nothing: neither its counters, its options nor its C400.
  EXPECT_EQ(Run(Header() + event(1) + event(2, Bytes(), 77) + kNext + "KO").eResult, eMfdRunResult::kCompleted);
  EXPECT_EQ(m_pParser->Counters().ai[kTotalsCooBC], 41);  // the whole record's, not 77
  EXPECT_EQ(m_pParser->Owner().abOptions[11], 1);
  EXPECT_EQ(CallsOf("SpedC400").size(), 1u);
  // Nor does a failed identification: a byte lost from the ECF identification's time shifts the
  // serial, which the files would carry as "ERIE".
  Bytes shifted = ecf("01.00.01", "SERIE2", 3600);
  shifted.erase(4, 1);
  EXPECT_EQ(Run(Header() + ecf("01.00.01", "SERIE", 3600) + shifted + kNext + "KO").eResult,
            eMfdRunResult::kCompleted);
  EXPECT_STREQ(m_pParser->Ident().szEcfSerial, "SERIE");
}

}  // namespace
}  // namespace norvane::test::mfd4
